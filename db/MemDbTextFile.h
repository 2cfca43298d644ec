#pragma once
// The memory engine's database file: the text format over the engine's top layer.
//
// Reading fills the top layer's maps table by table (each table of the file replaces the
// table's records), runs the integrity pass of the text format and registers every record
// read in the referrer lists of its targets. Writing is called with the layers folded into
// the top and writes its maps. How the file is compressed, whether damaged records are
// dropped and which old names are mapped come from the engine's class settings.

#include "db/DbTextFormat.h"
#include "db/MemDbEngine.h"

class CTMemDbTextFile : public CTMemDbFileFormat {
public:
  int ReadStream(CTMemDbEngine& pEngine, QIODevice* pStream) override;
  void WriteStream(CTMemDbEngine& pEngine, QIODevice* pStream) override;
  int DroppedRecords() const override { return m_dropped; }
  CTDbReadReport LastReport() const override { return m_report; }

  // The options of the engine's class settings.
  static CTDbTextOptions EngineOptions();
  // Makes the text format the memory engine's file format (for the whole process).
  static void Install();

private:
  int m_dropped = 0;
  CTDbReadReport m_report;
};

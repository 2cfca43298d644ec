/*
 * Sets the process-wide state of the database engines, either for good through Apply or for the
 * life of a scope object, which saves the current values, calls Apply and writes the saved values
 * back when destroyed. Because that state is shared, nested scopes must end in reverse order.
 */
#include "db/DbSetup.h"

#include <memory>

#include "db/BaseFactory.h"
#include "db/ElemDbObject.h"
#include "db/MappingTable.h"
#include "db/MemDbEngine.h"
#include "db/MemDbTextFile.h"
#include "db/ResDbEngine.h"

CTMappingTable* CTDbSetup::ProgramMapping() {
  // Built on the first call and owned here, so callers must not delete the pointer.
  static const std::unique_ptr<CTMappingTable> mapping = CTMappingTable::CreateProgramMapping();
  return mapping.get();
}

void CTDbSetup::Apply() {
  CTMemDbTextFile::Install();
  if (!CTBaseFactory::IsEngineRegistered(QStringLiteral("CTResDbEngine")))
    CTResDbEngine::RegisterEngine();
  if (!CTBaseFactory::IsEngineRegistered(QStringLiteral("CTMemDbEngine")))
    CTMemDbEngine::RegisterEngine();
  CTMemDbEngine::UseCompression(true);
  CTMemDbEngine::SetCompressionSignature(CompressionSignature());
  CTMemDbEngine::SetMaxUndoDepth(MaxUndoDepth);
  CTMemDbEngine::SetAutoCorrect(true);
  CTElemDbObjectMap::SetTableSize(DictionarySlots);
  CTMemDbEngine::UseNameMappingTable(ProgramMapping());
}

CTDbSetupScope::CTDbSetupScope()
    : m_format(CTMemDbEngine::GetFileFormat()),
      m_compress(CTMemDbEngine::GetUseCompression()),
      m_signature(CTMemDbEngine::GetCompressionSignature()),
      m_autoCorrect(CTMemDbEngine::GetAutoCorrect()),
      m_undoDepth(CTMemDbEngine::GetMaxUndoDepth()),
      m_tableSize(CTElemDbObjectMap::GetTableSize()),
      m_mapping(CTMemDbEngine::GetNameMappingTable()) {
  // The initializers have saved the old values by now; saved after this call, they would be the
  // program's own.
  CTDbSetup::Apply();
}

// Engines that Apply registered stay registered.
CTDbSetupScope::~CTDbSetupScope() {
  CTMemDbEngine::SetFileFormat(m_format);
  CTMemDbEngine::UseCompression(m_compress);
  CTMemDbEngine::SetCompressionSignature(m_signature);
  CTMemDbEngine::SetAutoCorrect(m_autoCorrect);
  CTMemDbEngine::SetMaxUndoDepth(m_undoDepth);
  CTElemDbObjectMap::SetTableSize(m_tableSize);
  // The scope does not own this table, so it must outlive the scope.
  CTMemDbEngine::UseNameMappingTable(m_mapping);
}

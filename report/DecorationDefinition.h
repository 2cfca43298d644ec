#pragma once

// What is printed around the body of every page: a header and a footer of up to three
// zones each (left, centre, right in the order they were added) and a line of text each,
// plus general switches. The definition owns its zones; writers only read it.

#include "report/DocGraphic.h"
#include "report/DocTypes.h"

#include <QStringList>
#include <memory>
#include <vector>

class CTPageDecoration {
public:
  virtual ~CTPageDecoration() = default;
  // Reserved for a renderer that places zones on a canvas; the writers do not use them.
  int v_pixX = 0;
  int v_pixY = 0;
  int v_pixWidth = 0;
  int v_pixHeight = 0;
  double v_topOffset = 0.0;
  bool v_canRender = false;
};

class CTTextDecoration : public CTPageDecoration {
public:
  QStringList v_strs;
  THorAlign v_alignment = THorAlign::Left;
};

class CTGraphicDecoration : public CTPageDecoration {
public:
  double v_width = 0.0;
  double v_height = 0.0;
  QString v_fileName;
};

class CTPreloadedGraphicDecoration : public CTGraphicDecoration {
public:
  ~CTPreloadedGraphicDecoration() override;
  const CTDocGraphic* GetGraphic() const { return v_graphic; }
  CTDocGraphic* v_graphic = nullptr;
  bool v_ownsGraphic = false;
};

class CTPageNrDecoration : public CTTextDecoration {
public:
  int v_capMsgNr = 0;
};

class CTDecorationDefinition {
public:
  static constexpr int kMaxZones = 3;
  using ZoneList = std::vector<std::unique_ptr<CTPageDecoration>>;

  CTDecorationDefinition() = default;
  ~CTDecorationDefinition();
  CTDecorationDefinition(const CTDecorationDefinition&) = delete;
  CTDecorationDefinition& operator=(const CTDecorationDefinition&) = delete;

  // Each switch setter returns the previous value.
  bool SetHasTopSepLine(bool b) { return Swap(v_hasTopSepLine, b); }
  bool SetHasBotSepLine(bool b) { return Swap(v_hasBotSepLine, b); }
  bool SetHasDate(bool b) { return Swap(v_hasDate, b); }
  bool SetHasTime(bool b) { return Swap(v_hasTime, b); }
  bool SetHasFrame(bool b) { return Swap(v_hasFrame, b); }
  bool SetMustPrintDecorations(bool b) { return Swap(v_mustPrintDecorations, b); }
  bool SetMustPrintHeaderLine(bool b) { return Swap(v_mustPrintHeaderLine, b); }
  bool SetMustPrintFooterLine(bool b) { return Swap(v_mustPrintFooterLine, b); }
  bool GetHasTopSepLine() const { return v_hasTopSepLine; }
  bool GetHasBotSepLine() const { return v_hasBotSepLine; }
  bool GetHasDate() const { return v_hasDate; }
  bool GetHasTime() const { return v_hasTime; }
  bool GetHasFrame() const { return v_hasFrame; }
  bool GetMustPrintDecorations() const { return v_mustPrintDecorations; }
  bool GetMustPrintHeaderLine() const { return v_mustPrintHeaderLine; }
  bool GetMustPrintFooterLine() const { return v_mustPrintFooterLine; }

  void SetHeaderLine(const QString& szStr) { v_headerLine = szStr; }
  const QString& GetHeaderLine() const { return v_headerLine; }
  void SetFooterLine(const QString& szStr) { v_footerLine = szStr; }
  const QString& GetFooterLine() const { return v_footerLine; }

  // The header zones (true) or the footer zones (false).
  const ZoneList& DecorationListFor(bool bTopOrBot) const {
    return bTopOrBot ? v_topZones : v_botZones;
  }

  // Each adding operation appends only while the side has fewer than three zones and
  // answers whether it did; a refused zone is not created (a picture is not taken over).
  bool AddTextZone(bool bTopOrBot, double nTopOffset, const QStringList& pStrs,
                   THorAlign nAlignment);
  bool AddBitmapZone(bool bTopOrBot, double nTopOffset, double nWidth, double nHeight,
                     const QString& szFileName);
  bool AddPreloadedBitmapZone(bool bTopOrBot, double nTopOffset, double nWidth, double nHeight,
                              CTDocGraphic* pBmp, bool bFreeOnDestroy);
  // nNbEmptyLines empty lines and one more, right-aligned, captioned by a numbered message.
  bool AddPageNrZone(bool bTopOrBot, double nTopOffset, int nCapMsgNr, int nNbEmptyLines);

  void ClearZones();

private:
  static bool Swap(bool& field, bool b) {
    const bool old = field;
    field = b;
    return old;
  }
  ZoneList& ListFor(bool bTopOrBot) { return bTopOrBot ? v_topZones : v_botZones; }
  bool CanAdd(bool bTopOrBot) const { return DecorationListFor(bTopOrBot).size() < kMaxZones; }

  bool v_hasTopSepLine = false;
  bool v_hasBotSepLine = false;
  bool v_hasDate = true;
  bool v_hasTime = false;
  bool v_hasFrame = false;
  bool v_mustPrintDecorations = true;
  bool v_mustPrintHeaderLine = true;
  bool v_mustPrintFooterLine = false;
  QString v_headerLine;
  QString v_footerLine;
  ZoneList v_topZones;
  ZoneList v_botZones;
};

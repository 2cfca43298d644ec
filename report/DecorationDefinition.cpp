/*
 * Fills and empties the header and footer zone lists that writers later read. Each adding method
 * first asks CanAdd, then builds its own kind of zone and moves it into the list ListFor picks, so
 * zones keep the order of adding. The lists own the zones, and a preloaded zone may in turn own
 * its picture.
 */
#include "report/DecorationDefinition.h"

#include <algorithm>

CTPreloadedGraphicDecoration::~CTPreloadedGraphicDecoration() {
  if (v_ownsGraphic) delete v_graphic;
}

CTDecorationDefinition::~CTDecorationDefinition() { ClearZones(); }

// Destroys the zones together with the pictures they own, so zone or picture pointers taken from
// the lists earlier must not be used afterwards.
void CTDecorationDefinition::ClearZones() {
  v_topZones.clear();
  v_botZones.clear();
}

bool CTDecorationDefinition::AddTextZone(bool bTopOrBot, double nTopOffset,
                                         const QStringList& pStrs, THorAlign nAlignment) {
  if (!CanAdd(bTopOrBot)) return false;
  auto zone = std::make_unique<CTTextDecoration>();
  zone->v_topOffset = nTopOffset;
  zone->v_strs = pStrs;
  zone->v_alignment = nAlignment;
  ListFor(bTopOrBot).push_back(std::move(zone));
  return true;
}

bool CTDecorationDefinition::AddBitmapZone(bool bTopOrBot, double nTopOffset, double nWidth,
                                           double nHeight, const QString& szFileName) {
  if (!CanAdd(bTopOrBot)) return false;
  auto zone = std::make_unique<CTGraphicDecoration>();
  zone->v_topOffset = nTopOffset;
  zone->v_width = nWidth;
  zone->v_height = nHeight;
  zone->v_fileName = szFileName;
  ListFor(bTopOrBot).push_back(std::move(zone));
  return true;
}

bool CTDecorationDefinition::AddPreloadedBitmapZone(bool bTopOrBot, double nTopOffset,
                                                    double nWidth, double nHeight,
                                                    CTDocGraphic* pBmp, bool bFreeOnDestroy) {
  if (!CanAdd(bTopOrBot)) return false;
  auto zone = std::make_unique<CTPreloadedGraphicDecoration>();
  zone->v_topOffset = nTopOffset;
  zone->v_width = nWidth;
  zone->v_height = nHeight;
  zone->v_graphic = pBmp;
  // Once the flag is set the zone deletes the picture, so the same picture must not be handed over
  // for freeing to two zones.
  zone->v_ownsGraphic = bFreeOnDestroy && pBmp != nullptr;
  ListFor(bTopOrBot).push_back(std::move(zone));
  return true;
}

bool CTDecorationDefinition::AddPageNrZone(bool bTopOrBot, double nTopOffset, int nCapMsgNr,
                                           int nNbEmptyLines) {
  if (!CanAdd(bTopOrBot)) return false;
  auto zone = std::make_unique<CTPageNrDecoration>();
  zone->v_topOffset = nTopOffset;
  // A negative count is taken as 0: -1 and 0 give one empty string, 2 gives three.
  for (int i = 0; i < std::max(0, nNbEmptyLines) + 1; ++i) zone->v_strs.append(QString());
  zone->v_alignment = THorAlign::Right;
  zone->v_capMsgNr = nCapMsgNr;
  ListFor(bTopOrBot).push_back(std::move(zone));
  return true;
}

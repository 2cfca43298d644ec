/*
 * Checks the container that holds a page's decoration switches and its zones, kept in two lists
 * picked by a bool. Switch setters are checked through the old value they return, zones by casting
 * the stored base pointers to their concrete kinds. The last test covers who deletes a preloaded
 * picture.
 */
#include "report/DecorationDefinition.h"

#include <gtest/gtest.h>

namespace {

TEST(DecorationDefinition, SwitchesReturnTheirPreviousValue) {
  CTDecorationDefinition def;
  // A fresh definition has the date on, so the first call returns true and the second returns the
  // false just stored.
  EXPECT_TRUE(def.SetHasDate(false));
  EXPECT_FALSE(def.SetHasDate(true));
  EXPECT_FALSE(def.SetHasTopSepLine(true));
  EXPECT_TRUE(def.GetHasTopSepLine());
  EXPECT_TRUE(def.SetMustPrintDecorations(false));
  EXPECT_TRUE(def.SetMustPrintHeaderLine(false));
  EXPECT_FALSE(def.SetMustPrintFooterLine(true));
  EXPECT_FALSE(def.GetHasTime());
  EXPECT_FALSE(def.GetHasFrame());
}

TEST(DecorationDefinition, AtMostThreeZonesASide) {
  CTDecorationDefinition def;
  QStringList lines = {QStringLiteral("a"), QStringLiteral("b")};
  EXPECT_TRUE(def.AddTextZone(true, 1.0, lines, THorAlign::Left));
  lines[0] = QStringLiteral("changed");  // the zone keeps its own copy
  EXPECT_TRUE(def.AddBitmapZone(true, 0.0, 50, 20, QStringLiteral("logo.png")));
  EXPECT_TRUE(def.AddPageNrZone(true, 1.0, 1, 2));
  // Lives on the stack although the call passes true for ownership: a refused zone must leave the
  // picture with the caller, or it would be deleted here.
  CTDocGraphic refused(QImage(2, 2, QImage::Format_RGB32));
  EXPECT_FALSE(def.AddPreloadedBitmapZone(true, 0.0, 50, 20, &refused, true));  // not taken over
  EXPECT_FALSE(def.AddTextZone(true, 1.0, lines, THorAlign::Left));
  // The limit counts zones of all kinds together: text, bitmap and page number fill this side, and
  // the other list stays empty.
  ASSERT_EQ(def.DecorationListFor(true).size(), 3u);
  EXPECT_TRUE(def.DecorationListFor(false).empty());

  const auto* text = dynamic_cast<const CTTextDecoration*>(def.DecorationListFor(true)[0].get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->v_strs, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  const auto* picture =
      dynamic_cast<const CTGraphicDecoration*>(def.DecorationListFor(true)[1].get());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->v_fileName, QStringLiteral("logo.png"));
  EXPECT_EQ(picture->v_width, 50);
  const auto* pageNr =
      dynamic_cast<const CTPageNrDecoration*>(def.DecorationListFor(true)[2].get());
  ASSERT_NE(pageNr, nullptr);
  // The page number zone starts with three empty strings, and is right-aligned without being told
  // so.
  EXPECT_EQ(pageNr->v_strs, (QStringList{QString(), QString(), QString()}));
  EXPECT_EQ(pageNr->v_alignment, THorAlign::Right);
  EXPECT_EQ(pageNr->v_capMsgNr, 1);
  EXPECT_EQ(pageNr->v_pixWidth, 0);
  EXPECT_FALSE(pageNr->v_canRender);
}

TEST(DecorationDefinition, FreesOwnedPicturesOnly) {
  // Declared outside the block so that it outlives the definition, whose destructor must delete
  // only the picture added with true.
  CTDocGraphic borrowed(QImage(3, 3, QImage::Format_RGB32));
  {
    CTDecorationDefinition def;
    EXPECT_TRUE(def.AddPreloadedBitmapZone(
        false, 0.0, 50, 20, new CTDocGraphic(QImage(2, 2, QImage::Format_RGB32)), true));
    EXPECT_TRUE(def.AddPreloadedBitmapZone(false, 0.0, 50, 20, &borrowed, false));
    const auto* zone =
        dynamic_cast<const CTPreloadedGraphicDecoration*>(def.DecorationListFor(false)[1].get());
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetGraphic(), &borrowed);
    EXPECT_TRUE(zone->v_fileName.isEmpty());
  }
  EXPECT_EQ(borrowed.Width(), 3);
}

}  // namespace

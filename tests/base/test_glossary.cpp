// The glossary: its file format, loading, saving, look-ups, editing and the database adapter.
#include <gtest/gtest.h>

#include "tests/support/GTestQt.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/BaseMsg.h"
#include "base/CodePage.h"
#include "base/Glossary.h"
#include "base/GlossaryAdapter.h"
#include "base/ScriptedMessagePresenter.h"

namespace {

// Little-endian building blocks of hand-made glossary files.
QByteArray U8(int v) { return QByteArray(1, static_cast<char>(v)); }
// The lowest byte comes first: 1043 is 0x0413 and gives 13 04 00 00.
QByteArray U32(quint32 v) {
  QByteArray b;
  for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
  return b;
}
// A text as the format writes it: long flag, length, bytes.
QByteArray Text(const QByteArray& s) {
  // One length byte reaches 255, so a text of 256 bytes is the first to need the four-byte length.
  if (s.size() > 255) return U8(1) + U32(static_cast<quint32>(s.size())) + s;
  return U8(0) + U8(static_cast<int>(s.size())) + s;
}
QByteArray Gls3Entry(int termCs, const QByteArray& term, int transCs, const QByteArray& trans) {
  return U8(termCs) + Text(term) + U8(transCs) + Text(trans);
}
// The count is signed so that a test can write a negative one; the cast keeps its bits, and -5 is
// stored as FB FF FF FF. The header takes 4 + 4 + 1 + 4 = 13 bytes.
QByteArray Gls3Header(quint32 lang, int charset, qint32 count) {
  return QByteArray("GLS3") + U32(lang) + U8(charset) + U32(static_cast<quint32>(count));
}

// By default the glossary's own compression state decides how it is written while the class
// setting is on. Passing false makes the class setting decide instead.
QByteArray Save(CTGlossary& g, bool bUseCurrentCompression = true) {
  QByteArray data;
  QBuffer buf(&data);
  buf.open(QIODevice::WriteOnly);
  EXPECT_TRUE(g.SaveTermsToStream(&buf, bUseCurrentCompression));
  return data;
}

// Without bPurge the entries are merged into those already there. Without bAllowNoTrans an entry
// with an empty translation makes the load fail. szName becomes the glossary's file name when the
// load succeeds.
bool Load(CTGlossary& g, const QByteArray& data, bool bPurge = true, bool bAllowNoTrans = false,
          const QString& szName = QString()) {
  // QBuffer needs a pointer to an array that is not const, hence the copy.
  QByteArray copy = data;
  QBuffer buf(&copy);
  buf.open(QIODevice::ReadOnly);
  return g.LoadTermsFromStream(&buf, bPurge, bAllowNoTrans, szName);
}

// Every entry as "term=translation/termCs/transCs", bucket by bucket.
QStringList Entries(const CTGlossary& g) {
  // Latin-1 turns each byte into exactly one character, so texts of other charsets can be compared
  // byte for byte without decoding. The list follows the bucket order and not the order of adding
  // across buckets.
  QStringList out;
  for (int b = 0; b < CTGlossary::kBuckets; ++b)
    for (CTGlosTerm* t : g.GetLetterEntries(b).As<CTGlosTerm>())
      out << QString::fromLatin1(t->v_term + "=" + t->v_translation + "/" +
                                 QByteArray::number(t->v_termCharset) + "/" +
                                 QByteArray::number(t->v_translationCharset));
  return out;
}

// Compression switched for one test, off again afterwards.
struct CompressionGuard {
  // The setting belongs to the class and would reach later tests, so the destructor resets it even
  // when an ASSERT leaves the test early. It switches compression off and does not restore an
  // earlier state, so guards must not be nested.
  explicit CompressionGuard(bool on) { CTGlossary::SetUseCompression(on, "Bq7"); }
  ~CompressionGuard() { CTGlossary::SetUseCompression(false, QByteArray()); }
};

// A glossary of three entries, added out of bucket order.
void Fill(CTGlossary& g) {
  // Zebra goes in first but must be saved last. Apple and apple share a bucket and keep the order
  // in which they were added, as FilledBytes expects.
  g.SetTargetLanguage(1043);
  g.SetDefaultCharset(238);
  g.AddTermNoNonsense("Zebra", "\xDE\xE5\xE1\xF0\xE0", 0, 204);
  g.AddTermNoNonsense("Apple", "Appel", 0, 0);
  g.AddTermNoNonsense("apple", "appel", 1, 238);
}

QByteArray FilledBytes() {
  return Gls3Header(1043, 238, 3) + Gls3Entry(0, "Apple", 0, "Appel") +
         Gls3Entry(1, "apple", 238, "appel") + Gls3Entry(0, "Zebra", 204, "\xDE\xE5\xE1\xF0\xE0");
}

}  // namespace

// --- The file format -------------------------------------------------------------------

TEST(GlossaryFormat, SavesGls3BucketByBucket) {
  CTGlossary g;
  Fill(g);
  EXPECT_EQ(Save(g), FilledBytes());

  CTGlossary empty;
  // An empty glossary still writes the whole header, with a count of 0.
  EXPECT_EQ(Save(empty), Gls3Header(0, 0, 0));
}

TEST(GlossaryFormat, LongFlagExactlyAbove255Bytes) {
  struct Case {
    int termLen, transLen;
  };
  // Both sides of the limit are tried for the term and for the translation separately. The length
  // 70000 is 0x11170, more than 16 bits hold, so the upper length bytes matter too.
  for (const Case c : {Case{255, 1}, Case{256, 1}, Case{1, 255}, Case{1, 256}, Case{300, 70000}}) {
    SCOPED_TRACE(testing::Message() << c.termLen << "/" << c.transLen);
    CTGlossary g;
    const QByteArray term(c.termLen, 'T');
    const QByteArray trans(c.transLen, 'x');
    g.AddTermNoNonsense(term, trans, 0, 0);
    const QByteArray bytes = Save(g);
    // The flag, then a 1- or 4-byte length.
    const QByteArray termPart = c.termLen > 255 ? U8(1) + U32(c.termLen) : U8(0) + U8(c.termLen);
    const QByteArray transPart =
        c.transLen > 255 ? U8(1) + U32(c.transLen) : U8(0) + U8(c.transLen);
    EXPECT_EQ(bytes, Gls3Header(0, 0, 1) + U8(0) + termPart + term + U8(0) + transPart + trans);
    CTGlossary back;
    ASSERT_TRUE(Load(back, bytes));
    // value(0) gives a default element when the list is empty, so a failed look-up shows as a
    // mismatch and not as an access outside the list.
    EXPECT_EQ(back.TranslationsFor(term, 0, false).value(0).v_text, trans);
  }
}

TEST(GlossaryFormat, ReadsGls2WithCharsetZero) {
  // GLS2 has neither a default charset in the header nor charset bytes in the entries.
  const QByteArray gls2 = QByteArray("GLS2") + U32(1031) + U32(2) + Text("Door") + Text("Tuer") +
                          Text("Window") + Text("Fenster");
  CTGlossary g;
  // Set to something other than 0 first, to show that the load resets it.
  g.SetDefaultCharset(204);
  ASSERT_TRUE(Load(g, gls2, true, false, "old.gls"));
  EXPECT_EQ(g.GetTargetLanguage(), 1031u);
  EXPECT_EQ(g.GetDefaultCharset(), 0);
  EXPECT_EQ(Entries(g), QStringList({"Door=Tuer/0/0", "Window=Fenster/0/0"}));
  EXPECT_EQ(g.GetFileName(), "old.gls");
  // Saved again it is GLS3.
  EXPECT_TRUE(Save(g).startsWith(Gls3Header(1031, 0, 2)));
}

TEST(GlossaryFormat, RoundTripsAndMergesWithoutDuplicates) {
  CTGlossary g;
  Fill(g);
  CTGlossary back;
  ASSERT_TRUE(Load(back, Save(g)));
  EXPECT_EQ(Entries(back), Entries(g));
  EXPECT_EQ(back.GetTargetLanguage(), 1043u);
  EXPECT_EQ(back.GetDefaultCharset(), 238);
  // Filling an empty glossary from a file does not count as a change, although entries were added.
  EXPECT_FALSE(back.Changed());

  // Merging the same file again adds nothing, but a new entry is added and the glossary has
  // changed.
  const QByteArray more = Gls3Header(1043, 238, 2) + Gls3Entry(0, "Apple", 0, "Appel") +
                          Gls3Entry(0, "Pear", 0, "Peer");
  // The language matches that of the glossary, as a merge needs. Apple is already there and is
  // skipped, so only Pear brings the count from 3 to 4.
  ASSERT_TRUE(Load(back, more, false));
  EXPECT_EQ(back.Count(), 4);
  EXPECT_TRUE(back.Changed());
}

// --- Damaged data ------------------------------------------------------------------------

TEST(GlossaryLoad, EveryTruncationFailsKeepingWholeEntries) {
  const QByteArray full = FilledBytes();
  // The header takes 13 bytes and each of the three entries 16, so e1 is 29, e2 is 45 and the full
  // size is 61. Cuts up to 28 bytes keep nothing, from 29 one entry, and from 45 two.
  const qsizetype header = Gls3Header(0, 0, 0).size();
  const qsizetype e1 = header + Gls3Entry(0, "Apple", 0, "Appel").size();
  const qsizetype e2 = e1 + Gls3Entry(1, "apple", 238, "appel").size();
  // The full size itself is left out, since that is the one length that loads.
  for (qsizetype n = 0; n < full.size(); ++n) {
    SCOPED_TRACE(n);
    CTGlossary g;
    EXPECT_FALSE(Load(g, full.left(n), true, false, "cut.gls"));
    EXPECT_EQ(g.Count(), n >= e2 ? 2 : n >= e1 ? 1 : 0);
    // The name passed in is taken over only by a load that succeeds.
    EXPECT_TRUE(g.GetFileName().isEmpty());
  }
}

TEST(GlossaryLoad, CorruptDataFailsCleanly) {
  const QByteArray good = Gls3Entry(0, "Apple", 0, "Appel");
  struct Case {
    const char* what;
    QByteArray data;
    // Entries read completely before the damage. They stay in the glossary although Load returns
    // false, so a caller must look at the result and not at the count.
    int kept;
  };
  // A valid entry precedes the damage wherever kept is 1, to show that it survives. The long flag
  // may be only 0 or 1, and the length 0xFFFFFFFF is -1 as a signed number. In the last case the
  // data ends long before the announced count is reached.
  const Case cases[] = {
      {"header", QByteArray("GLS4") + U32(0) + U8(0) + U32(0), 0},
      {"header", QByteArray("GLX3") + U32(0) + U8(0) + U32(0), 0},
      {"long flag 2", Gls3Header(0, 0, 2) + good + U8(0) + U8(2) + U8(1) + "A" + U8(0) + Text("a"),
       1},
      {"empty term", Gls3Header(0, 0, 2) + good + Gls3Entry(0, "", 0, "x"), 1},
      {"empty translation", Gls3Header(0, 0, 2) + good + Gls3Entry(0, "Pear", 0, ""), 1},
      // A length beyond the end of the file: refused before anything is read or allocated.
      {"term length", Gls3Header(0, 0, 2) + good + U8(0) + U8(1) + U32(0x7FFFFFF0) + "Pear", 1},
      {"translation length",
       Gls3Header(0, 0, 2) + good + U8(0) + Text("Pear") + U8(0) + U8(1) + U32(1000) + "Peer", 1},
      {"negative length", Gls3Header(0, 0, 2) + good + U8(0) + U8(1) + U32(0xFFFFFFFF) + "Pear", 1},
      {"count above the entries", Gls3Header(0, 0, 0x7FFFFFFF) + good, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTGlossary g;
    EXPECT_FALSE(Load(g, c.data));
    EXPECT_EQ(g.Count(), c.kept);
  }
  // A count of 0 or less is a complete, empty file; untranslated entries load when allowed.
  CTGlossary g;
  // The count decides and not the bytes after it, so the Apple entry that follows is ignored.
  EXPECT_TRUE(Load(g, Gls3Header(1043, 0, -5) + good));
  EXPECT_EQ(g.Count(), 0);
  EXPECT_TRUE(Load(g, Gls3Header(0, 0, 1) + Gls3Entry(0, "Pear", 0, ""), true, true));
  EXPECT_EQ(Entries(g), QStringList({"Pear=/0/0"}));
}

TEST(GlossaryLoad, OtherLanguageIsRefusedUnlessPurging) {
  CTGlossary g;
  ASSERT_TRUE(Load(g, Gls3Header(1036, 0, 1) + Gls3Entry(0, "Door", 0, "Porte")));
  const QByteArray german = Gls3Header(1031, 0, 1) + Gls3Entry(0, "Door", 0, "Tuer");
  // The refused merge must change nothing: the language stays 1036 and Porte remains the only
  // translation of Door.
  EXPECT_FALSE(Load(g, german, false));
  EXPECT_EQ(g.GetTargetLanguage(), 1036u);
  EXPECT_EQ(Entries(g), QStringList({"Door=Porte/0/0"}));
  // Purging drops the old language together with the entries, so the new file can bring its own.
  EXPECT_TRUE(Load(g, german, true));
  EXPECT_EQ(g.GetTargetLanguage(), 1031u);
  EXPECT_EQ(Entries(g), QStringList({"Door=Tuer/0/0"}));
}

// --- Compression ---------------------------------------------------------------------------

TEST(GlossaryCompression, RoundTripAndPlainFallback) {
  // Stays alive to the end of the test, so compression is off again whatever the calls below leave
  // behind.
  CompressionGuard on(true);
  CTGlossary g;
  Fill(g);
  EXPECT_TRUE(g.Compressed());  // from the class setting
  const QByteArray packed = Save(g);
  EXPECT_TRUE(packed.startsWith("Bq7"));
  CTGlossary back;
  ASSERT_TRUE(Load(back, packed));
  EXPECT_TRUE(back.Compressed());
  EXPECT_EQ(Entries(back), Entries(g));

  // A plain file loads with compression on, and keeps being saved plain when asked to keep
  // the current compression.
  CTGlossary plain;
  // Loading takes over the state of the data: the glossary counts as plain although the class
  // setting is on.
  ASSERT_TRUE(Load(plain, FilledBytes()));
  EXPECT_FALSE(plain.Compressed());
  EXPECT_EQ(Save(plain, true), FilledBytes());
  // Now the class setting decides, so the same glossary comes out compressed.
  EXPECT_TRUE(Save(plain, false).startsWith("Bq7"));

  // A damaged compressed stream fails without a crash.
  CTGlossary cut;
  EXPECT_FALSE(Load(cut, packed.left(packed.size() / 2)));

  // Read with compression off, the compressed data fails the header test.
  CTGlossary::SetUseCompression(false, "Bq7");
  EXPECT_FALSE(CTGlossary::UseCompression());
  CTGlossary off;
  EXPECT_FALSE(Load(off, packed));
  // g reported itself compressed above, yet with the class setting off even a save that keeps the
  // current state is plain.
  EXPECT_EQ(Save(g), FilledBytes());
  // Switched on without a signature, compression stays off.
  CTGlossary::SetUseCompression(true, QByteArray());
  EXPECT_FALSE(CTGlossary::UseCompression());
}

TEST(GlossaryResources, EmbeddedGlossaries) {
  // The embedded glossary is compressed, so it loads only with compression on and the same
  // signature.
  CompressionGuard on(true);
  // The catalogue glossary: empty, compressed, for language 1043.
  CTGlossary data;
  ASSERT_TRUE(data.LoadTermsFromResource("Glossary", true, true));
  EXPECT_EQ(data.GetTargetLanguage(), 1043u);
  EXPECT_EQ(data.GetDefaultCharset(), 0);
  EXPECT_EQ(data.Count(), 0);
  EXPECT_TRUE(data.Compressed());
  EXPECT_TRUE(data.GetFileName().isEmpty());
  // It is exactly what the glossary writes for itself.
  QFile res(":/glossaries/Glossary");
  ASSERT_TRUE(res.open(QIODevice::ReadOnly));
  // Holds only while the signature and the compressor's output match those in the resource. A
  // change to either needs a new resource.
  EXPECT_EQ(Save(data), res.readAll());

  // The interface glossary is a single "0" and does not load, in any letter case.
  CTGlossary ui;
  // One byte cannot hold even the four-byte mark at the start of a header.
  EXPECT_FALSE(ui.LoadTermsFromResource("UIGlossary", true, true));
  EXPECT_FALSE(ui.LoadTermsFromResource("uiglossary", true, true));
  EXPECT_FALSE(ui.LoadTermsFromResource("NoSuchGlossary", true, true));
  // Resource names are matched without regard to case.
  EXPECT_TRUE(data.LoadTermsFromResource("GLOSSARY", true, true));
}

// --- Files ---------------------------------------------------------------------------------

TEST(GlossaryFiles, SaveAndLoadFiles) {
  QTemporaryDir dir;
  const QString name = dir.filePath("terms.gls");
  CTScriptedMessagePresenter presenter;
  // Declared after the presenter, so it is destroyed first and never refers to a presenter that is
  // already gone.
  CTMessagePresenterGuard guard{&presenter};

  CTGlossary g;
  Fill(g);
  EXPECT_TRUE(g.Changed());
  ASSERT_TRUE(g.SaveTermsToFile(name, false, true));
  // A successful save clears the changed flag, which Fill had set, and takes over the file name.
  EXPECT_FALSE(g.Changed());
  EXPECT_EQ(g.GetFileName(), name);
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), FilledBytes());

  CTGlossary back;
  ASSERT_TRUE(back.LoadTermsFromFile(name, false, true, false));
  EXPECT_EQ(back.GetFileName(), name);
  EXPECT_EQ(Entries(back), Entries(g));
  EXPECT_FALSE(back.LoadTermsFromFile(dir.filePath("missing.gls"), false, true, false));
  // The failed load is reported by its result alone; no box has been shown so far.
  EXPECT_TRUE(presenter.ShownBoxes().empty());

  // A file that cannot be created: message -2, unless silent.
  const QString bad = dir.filePath("no/such/folder/terms.gls");
  EXPECT_FALSE(g.SaveTermsToFile(bad, false, true));
  ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{-2});
  EXPECT_EQ(presenter.Last().text, "Unable to open file " + bad);
  // Silent mode is shared by the whole class. The call returns the previous value, which is put
  // back below so that later tests still get their messages.
  const bool old = CTGlossary::SetSilentMode(true);
  EXPECT_FALSE(g.SaveTermsToFile(bad, false, true));
  CTGlossary::SetSilentMode(old);
  // Still the single box of the first failed save, so the silent one showed nothing.
  EXPECT_EQ(presenter.ShownBoxes().size(), 1u);
  // A failed save keeps the name of the last successful one.
  EXPECT_EQ(g.GetFileName(), name);
}

TEST(GlossaryFiles, SaveFileNameGetsExtension) {
  QTemporaryDir dir;
  // Stands in for the file dialog and returns a fixed answer. The inner function captures the
  // answer by value because it outlives the call that made it.
  auto choose = [](const QString& answer) {
    return [answer](const QString&, const QString&) { return answer; };
  };
  // With no extension given, gls is added. An answer that already has one, such as b.xyz below, is
  // left as it is.
  EXPECT_EQ(CTGlossary::GetSaveFileName(choose(dir.filePath("a")), "", "", false),
            dir.filePath("a.gls"));
  EXPECT_EQ(CTGlossary::GetSaveFileName(choose(dir.filePath("a")), "", "txt", true),
            dir.filePath("a.txt"));
  EXPECT_EQ(CTGlossary::GetSaveFileName(choose(dir.filePath("b.xyz")), "", "", true),
            dir.filePath("b.xyz"));
  EXPECT_FALSE(QFile::exists(dir.filePath("b.xyz")));  // the create test leaves nothing behind
  EXPECT_EQ(CTGlossary::GetSaveFileName(choose(""), "", "", false), "");
  // The last argument asks for a test whether the file can be created. The folder does not exist,
  // so the test fails and the name comes back empty, just as when the dialog is cancelled.
  EXPECT_EQ(CTGlossary::GetSaveFileName(choose(dir.filePath("no/dir/c")), "", "", true), "");
  QString preset;
  // The empty answer cancels the choice; what counts is what the dialog is handed. The missing
  // extension has already been replaced by gls at that point.
  CTGlossary::GetSaveFileName(
      [&](const QString& cur, const QString& ext) {
        preset = cur + "|" + ext;
        return QString();
      },
      "old.gls", "", false);
  EXPECT_EQ(preset, "old.gls|gls");
}

// --- Look-ups and editing -----------------------------------------------------------------

TEST(GlossaryTerms, BucketsAndLookUps) {
  CTGlossary g;
  g.AddTermNoNonsense("apple", "appel", 0, 0);
  g.AddTermNoNonsense("Apple", "Appel", 0, 0);
  g.AddTermNoNonsense("Door", "Deur", 0, 0);
  g.AddTermNoNonsense("Door", "Porte", 0, 0);
  g.AddTermNoNonsense("Door", "Tuer", 1, 0);
  // Case of the first letter: one bucket, two terms, insertion order kept.
  EXPECT_EQ(CTGlossary::BucketOf("apple"), 'A');
  // The first byte is taken as unsigned, giving 233. As a signed char it would be -23 and no valid
  // bucket.
  EXPECT_EQ(CTGlossary::BucketOf("\xE9t\xE9"), 0xE9);
  EXPECT_EQ(Entries(g).mid(0, 2), QStringList({"apple=appel/0/0", "Apple=Appel/0/0"}));

  QByteArray t;
  int cs = -1;
  EXPECT_TRUE(g.FindTranslationFor(nullptr, "Apple", 0, false, false, t, cs));
  EXPECT_EQ(t, "Appel");
  // Both spellings of apple share this bucket, but the term itself must match in case.
  EXPECT_FALSE(g.FindTranslationFor(nullptr, "APPLE", 0, true, false, t, cs));
  // Two translations of charset 0: none given; by charset 1 there is one.
  EXPECT_FALSE(g.FindTranslationFor(nullptr, "Door", 0, false, false, t, cs));
  // A failed look-up clears the text: t held "Appel" before, so callers cannot rely on an old
  // value.
  EXPECT_TRUE(t.isEmpty());
  EXPECT_TRUE(g.FindTranslationFor(nullptr, "Door", 1, false, false, t, cs));
  EXPECT_EQ(t, "Tuer");
  // With true the charset is ignored, so Deur, Porte and Tuer all count.
  EXPECT_EQ(g.TranslationsFor("Door", 0, true).size(), 3);
  EXPECT_FALSE(g.FindTranslationFor(nullptr, "", 0, true, false, t, cs));

  bool same = true;
  EXPECT_TRUE(g.TermExists("Apple", "Appel", 0, 0, same));
  EXPECT_TRUE(same);
  // The term is found, but its translation has charset 0 and not 1, so the call returns true and
  // same becomes false.
  EXPECT_TRUE(g.TermExists("Apple", "Appel", 0, 1, same));
  EXPECT_FALSE(same);
  EXPECT_TRUE(g.TermExists("Door", "Deur", 0, 0, same));
  EXPECT_FALSE(same);
  EXPECT_FALSE(g.TermExists("Pear", "", 0, 0, same));
}

TEST(GlossaryTerms, AddingRules) {
  CTGlossary g;
  struct Case {
    QByteArray term, trans;
    int termCs, transCs;
    bool added;
  };
  // The cases run in order on one glossary, so each result depends on the entries added before it.
  // An entry is a duplicate only when term, translation and both charsets agree.
  const Case cases[] = {
      {"", "x", 0, 0, false},         {"Door", "", 0, 0, true},
      {"Door", "", 0, 0, false},  // no second untranslated entry
      {"Door", "Deur", 0, 0, true},   {"Door", "Deur", 0, 0, false},  // the same entry
      {"Door", "Deur", 0, 238, true},                                 // another translation charset
      {"Door", "", 1, 0, true},                                       // another term charset
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.term + "=" + c.trans).toStdString());
    EXPECT_EQ(g.AddTermNoNonsense(c.term, c.trans, c.termCs, c.transCs), c.added);
  }
  // One entry for each of the four cases marked as added.
  EXPECT_EQ(g.Count(), 4);

  bool ignore = false;
  CTGlosTerm* added = nullptr;
  // Blanks and tabs around both texts are cut off before the entry is stored.
  EXPECT_TRUE(g.AddTermAndTranslation("  Window\t", " Raam ", 0, 0, false, ignore, added, true));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->v_term, "Window");
  EXPECT_EQ(added->v_translation, "Raam");
  EXPECT_FALSE(g.AddTermAndTranslation("Window", "Raam", 0, 0, false, ignore, added, false));
  // added pointed to the entry of the first call; a refused call sets it to null instead of
  // leaving the old pointer.
  EXPECT_EQ(added, nullptr);
  // A true result does not prove that an entry was added: the count stays at 5, the four from the
  // table and Window=Raam.
  EXPECT_TRUE(g.AddTermAndTranslation("Window", "  ", 0, 0, true, ignore, added, false));
  EXPECT_EQ(g.Count(), 5);
}

TEST(GlossaryTerms, EditingOperations) {
  CTGlossary g;
  g.AddTermNoNonsense("Pear", "", 0, 0);
  g.AddTermNoNonsense("Apple", "", 0, 0);
  g.AddTermNoNonsense("Door", "Deur", 0, 0);
  g.AddTermNoNonsense("Cherry", "", 0, 0);
  EXPECT_FALSE(g.HasCharsets());
  EXPECT_TRUE(g.HasUntranslatedTerms());

  CTGlossary other;
  other.AddTermNoNonsense("Pear", "Peer", 0, 204);
  other.AddTermNoNonsense("Door", "Porte", 0, 0);
  // With both flags true, Door keeps Deur, Pear takes over Peer with its charset 204, and Apple
  // and Cherry are removed because other has nothing for them.
  g.UseTranslationsFrom(other, true, true);
  // Only the untranslated entries take translations; those without one go.
  EXPECT_EQ(Entries(g), QStringList({"Door=Deur/0/0", "Pear=Peer/0/204"}));
  // No charset was set before, so the 204 that came with Peer is enough.
  EXPECT_TRUE(g.HasCharsets());
  // With both flags false, existing translations are replaced too, so Door changes from Deur to
  // Porte.
  g.UseTranslationsFrom(other, false, false);
  EXPECT_EQ(Entries(g), QStringList({"Door=Porte/0/0", "Pear=Peer/0/204"}));

  g.AddTermNoNonsense("Drawer", "", 0, 0);
  g.AddTermNoNonsense("Dam", "Dam", 0, 0);
  // Until now the bucket holds Door, Drawer, Dam in the order of adding. Sorting works inside the
  // buckets, so Pear still follows them.
  g.Sort();
  EXPECT_EQ(Entries(g).mid(0, 3), QStringList({"Dam=Dam/0/0", "Door=Porte/0/0", "Drawer=/0/0"}));
  g.RemoveUntranslatedTerms();
  EXPECT_FALSE(g.HasUntranslatedTerms());
  // Drawer had no translation and is gone; Dam, Door and Pear are left.
  EXPECT_EQ(g.Count(), 3);

  g.SetTargetLanguage(1043);
  g.SetChanged(false);
  // Setting the value it already has is no change, so the flag stays off.
  g.SetTargetLanguage(1043);
  EXPECT_FALSE(g.Changed());
  g.SetDefaultCharset(204);
  EXPECT_TRUE(g.Changed());
  // Purging clears the language, the default charset and the changed flag as well as the entries.
  g.Purge();
  EXPECT_EQ(g.Count(), 0);
  EXPECT_EQ(g.GetTargetLanguage(), 0u);
  EXPECT_EQ(g.GetDefaultCharset(), 0);
  EXPECT_FALSE(g.Changed());
}

// --- The database's view of it ----------------------------------------------------------------

TEST(GlossaryDbAdapter, TranslatesByCharsetAndCollectsTerms) {
  CTGlossary g;
  g.AddTermNoNonsense("Outdoor unit", "\xCD\xE0\xF0\xF3\xE6\xED\xFB\xE9 \xE1\xEB\xEE\xEA", 0, 204);
  g.AddTermNoNonsense("Caf\xE9", "Koffie", 0, 0);
  g.AddTermNoNonsense("Fan", "Ventilator", 1, 0);    // another term charset: not a catalogue term
  g.AddTermNoNonsense("Summer", "\xE9t\xE9", 0, 1);  // the default charset: Windows-1252
  CTGlossaryDbAdapter db(&g);
  QString t;
  EXPECT_TRUE(db.Translate("Summer", t));
  // The bytes are decoded by the translation's own charset: E9 becomes é here, while CD in the
  // next look-up becomes the Cyrillic Н through charset 204.
  EXPECT_EQ(t, QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
  EXPECT_TRUE(db.Translate("Outdoor unit", t));
  EXPECT_EQ(t, QString::fromUtf8("Наружный блок"));
  // The adapter takes Unicode text and has to encode it to the stored bytes, here é to E9, before
  // it can find the term.
  EXPECT_TRUE(db.Translate(QString::fromUtf8("Café"), t));
  EXPECT_EQ(t, "Koffie");
  EXPECT_FALSE(db.Translate("Fan", t));
  // The text of the previous hit must not remain after a miss.
  EXPECT_TRUE(t.isEmpty());
  // This word occurs only in a translation, and look-ups go by term.
  EXPECT_FALSE(db.Translate(QString::fromUtf8("Наружный"), t));

  db.AddTerm("Indoor unit");
  db.AddTerm("Indoor unit");
  db.AddTerm("Outdoor unit");  // known already
  db.AddTerm("");
  // Four entries from the start plus Indoor unit once; the repeated, the known and the empty term
  // add nothing.
  EXPECT_EQ(g.Count(), 5);
  // AddTerm passes no translation, yet the collected term is still listed as one entry.
  EXPECT_EQ(g.TranslationsFor("Indoor unit", 0, false).size(), 1);
}

/*
 * Writes a report as an RTF document to a QIODevice. Text, headings and tables become control
 * words in a byte buffer that is passed on whenever it reaches 64 KB. Pictures are encoded by
 * worker threads, and bytes produced after an unfinished picture queue behind it, so the stream
 * keeps the document's order. The header goes out before the first content and fixes the colour
 * and font numbers that later output refers to, so colours have to be registered with AddColor
 * before that. Close writes the end of the document and waits for the pictures; calling it
 * directly is the way to learn of a failed write.
 */
#include "report/RTFOutput.h"

#include "base/BaseMsg.h"
#include "base/VersionUtils.h"
#include "base/VirtualCanvas.h"
#include "report/DecorationDefinition.h"
#include "report/DocGraphic.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace {

// A threshold and not a limit: one long write may go past it before the buffer is flushed. The
// 4096 bytes reserved on top spare most of these cases a reallocation.
constexpr qsizetype kFlushSize = 1 << 16;
// A margin of 0 counts as this many twips when the header and footer tables are sized.
constexpr int kDefaultMarginTwips = 1797;
// A document without a paper width is shown on the reader's default paper (US Letter).
constexpr int kDefaultPaperWidthTwips = 12240;

// The position decides the colour's number in the document: the first entry gets number 1, because
// 0 is the reader's automatic colour.
const std::vector<TColor> kInitialColors = {
    0x000000, 0xFF0000, 0xFFFF00, 0x008000, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF, 0x800000,
    0x00FF00, 0x008080, 0x800080, 0x000080, 0x808000, 0x808080, 0xC0C0C0, 0xE0E0E0};

// One list serves all writers. Each writer copies it when its header is written, so a later change
// affects only documents whose header is still to come.
std::vector<TColor>& ColorList() {
  static std::vector<TColor> colors = kInitialColors;
  return colors;
}

bool g_word2000Compatible = true;
int g_pixelsPerInch = 96;

int Round(double value) { return CTVirtualCanvas::RoundHalfEven(value); }

// An inch has 1440 twips and 2.54 cm, hence the factor. A width of 21 cm gives 11905.51, rounded
// to 11906; 0 stays 0 and means that no size was given.
int CmToTwips(double cm) { return Round(cm * 566.92913385826771655); }

// Tab stop of a heading style.
const char* TabStopOf(TDocFontRole font) {
  // The stops are 1 cm, 1.5 cm and 2 cm in twips; deeper headings get more room for their longer
  // numbers.
  switch (font) {
    case TDocFontRole::Heading0:
    case TDocFontRole::Heading1:
    case TDocFontRole::Heading2:
      return "\\tx567";
    case TDocFontRole::Heading3:
      return "\\tx851";
    case TDocFontRole::Heading4:
      return "\\tx1134";
    default:
      return "";
  }
}

// One entry per list level, outermost first. The negative first-line indent pulls the number back
// to the left of the text: level 2 is indented by 792 and hangs by 432, so its number starts at
// 360 twips.
const char* const kListIndents[9] = {
    "\\fi-360\\li360\\jclisttab\\tx360",    "\\fi-432\\li792\\jclisttab\\tx1080",
    "\\fi-504\\li1224\\jclisttab\\tx1800",  "\\fi-648\\li1728\\jclisttab\\tx2160",
    "\\fi-792\\li2232\\jclisttab\\tx2880",  "\\fi-936\\li2736\\jclisttab\\tx3600",
    "\\fi-1080\\li3240\\jclisttab\\tx4320", "\\fi-1224\\li3744\\jclisttab\\tx4680",
    "\\fi-1440\\li4320\\jclisttab\\tx5400",
};

// The \* at the start of each group tells a reader that does not know the word to skip the whole
// group.
const char* const kSectionNumbering[9] = {
    "{\\*\\pnseclvl1\\pnucrm\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}",
    "{\\*\\pnseclvl2\\pnucltr\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}",
    "{\\*\\pnseclvl3\\pndec\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}",
    "{\\*\\pnseclvl4\\pnlcltr\\pnstart1\\pnindent720\\pnhang{\\pntxta )}}",
    "{\\*\\pnseclvl5\\pndec\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}",
    "{\\*\\pnseclvl6\\pnlcltr\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}",
    "{\\*\\pnseclvl7\\pnlcrm\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}",
    "{\\*\\pnseclvl8\\pnlcltr\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}",
    "{\\*\\pnseclvl9\\pnlcrm\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}",
};

// The trailing space ends the control word; without it a following letter or digit would be read
// as part of the word.
const char* AlignWord(THorAlign align) {
  switch (align) {
    case THorAlign::Right:
      return "\\qr ";
    case THorAlign::Center:
      return "\\qc ";
    default:
      return "\\ql ";
  }
}

// Appends bytes as hexadecimal digits, 64 bytes to a line ending in CR LF; a last partial
// line has no line end.
void AppendHex(QByteArray& out, const QByteArray& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  const qsizetype count = bytes.size();
  const qsizetype start = out.size();
  // Two digits per byte plus two characters for each full line of 64 bytes: 130 bytes need 260 + 4
  // = 264 characters. The loop writes through a bare pointer, so this sum must match exactly what
  // it puts out.
  out.resize(start + 2 * count + 2 * (count / 64));
  char* to = out.data() + start;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  for (qsizetype i = 0; i < count; ++i) {
    *to++ = kHex[data[i] >> 4];
    *to++ = kHex[data[i] & 0x0F];
    if (i % 64 == 63) {
      *to++ = '\r';
      *to++ = '\n';
    }
  }
}

// The workers that encode pictures: one thread fewer than the machine has, at least one and
// at most eight.
int PictureWorkerCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the number is unknown. The cast to int before the
  // subtraction makes that -1, which is raised to 1, where an unsigned value would wrap round.
  // Sixteen threads give 8 workers.
  return std::clamp(static_cast<int>(cores) - 1, 1, 8);
}

}  // namespace

// Pictures are replayed, encoded as PNG and turned into hexadecimal text by worker threads
// while the report goes on drawing; what the writer produces meanwhile waits behind them, so
// that the stream receives everything in document order. The number of pictures in work is
// bounded, which bounds the memory their images take.
class CTRTFOutput::LTPictureQueue {
public:
  // The limit leaves each worker a picture in hand and one waiting, plus two more: 7 workers allow
  // 16 pictures. The threads start in the body, when the mutex, the condition variable and the
  // task list already exist.
  explicit LTPictureQueue(int nWorkers) : v_limit(2 * nWorkers + 2) {
    v_threads.reserve(static_cast<size_t>(nWorkers));
    for (int i = 0; i < nWorkers; ++i) v_threads.emplace_back([this] { Work(); });
  }
  ~LTPictureQueue() {
    {
      // Setting the flag under the lock keeps a worker that has just tested the condition from
      // missing the wake-up. Each worker finishes the picture it is on; tasks still waiting are
      // dropped.
      const std::lock_guard lock(v_mutex);
      v_stop = true;
    }
    v_wake.notify_all();
    // A std::thread that is destroyed while still joinable ends the program, so every worker is
    // joined here.
    for (std::thread& t : v_threads) t.join();
  }
  LTPictureQueue(const LTPictureQueue&) = delete;
  LTPictureQueue& operator=(const LTPictureQueue&) = delete;

  bool Empty() const { return v_items.empty(); }

  void AddBytes(QByteArray bytes) {
    if (!bytes.isEmpty()) v_items.push_back({std::move(bytes), {}});
  }

  void AddPicture(const CTDocGraphic& pGraphic, int nDpi) {
    // ForOtherThread runs now, on the writer's thread, and the worker touches only its result; the
    // caller's graphic need not outlive this call.
    std::packaged_task<QByteArray()> task([graphic = pGraphic.ForOtherThread(), nDpi]() {
      QByteArray hex;
      AppendHex(hex, graphic.ToPng(nDpi));
      return hex;
    });
    // The future has to be taken before the task is moved into the workers' list. Placing the item
    // here, at the end of the queue, fixes the picture's place in the document however late it is
    // finished.
    v_items.push_back({QByteArray(), task.get_future()});
    ++v_pictures;
    {
      const std::lock_guard lock(v_mutex);
      v_tasks.push_back(std::move(task));
    }
    v_wake.notify_one();
  }

  // Hands what is finished at the front to pWrite, in order; waits for the front picture
  // when bAll is set or too many pictures are in work.
  template <class F>
  void Drain(bool bAll, F&& pWrite) {
    while (!v_items.empty()) {
      LTItem& front = v_items.front();
      // Only picture items have a valid future; items holding bytes carry a default one, which is
      // not valid.
      if (front.picture.valid()) {
        // Stops without waiting only if the front picture is unfinished, the caller does not want
        // everything and the limit is kept. With a limit of 16, the 17th picture makes the writer
        // wait for the front one.
        if (!bAll && v_pictures <= v_limit &&
            front.picture.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
          return;
        // An exception thrown while the picture was encoded comes out here, on the writer's
        // thread.
        const QByteArray hex = front.picture.get();
        // The item is removed before its bytes are written, so a write that throws does not leave
        // it to be written again. The reference front is invalid from here on, which is why the
        // content was moved into a local first.
        v_items.pop_front();
        --v_pictures;
        pWrite(hex);
      } else {
        const QByteArray bytes = std::move(front.bytes);
        v_items.pop_front();
        pWrite(bytes);
      }
    }
  }

private:
  struct LTItem {
    QByteArray bytes;                 // bytes of the document, or
    std::future<QByteArray> picture;  // a picture's hexadecimal text
  };

  void Work() {
    for (;;) {
      std::packaged_task<QByteArray()> task;
      {
        std::unique_lock lock(v_mutex);
        v_wake.wait(lock, [this] { return v_stop || !v_tasks.empty(); });
        // The stop flag is tested before a task is taken, so closing down does not work through
        // the remaining queue.
        if (v_stop) return;
        task = std::move(v_tasks.front());
        v_tasks.pop_front();
      }
      // Runs outside the lock, so that other workers can fetch tasks and the writer can add some
      // meanwhile. A packaged_task stores an exception in its future instead of letting it end the
      // thread.
      task();
    }
  }

  // Used by the writer's thread only.
  std::deque<LTItem> v_items;
  // Pictures queued and not yet handed to the stream, finished ones included, since their text
  // also takes up memory.
  int v_pictures = 0;
  const int v_limit;
  // Shared with the workers.
  std::mutex v_mutex;
  std::condition_variable v_wake;
  std::deque<std::packaged_task<QByteArray()>> v_tasks;
  // Read and set under v_mutex only.
  bool v_stop = false;
  std::vector<std::thread> v_threads;
};

// --- process-wide settings ---

void CTRTFOutput::AddColor(TColor nColor) {
  // Duplicates are ignored, so the numbers of the earlier colours do not move.
  std::vector<TColor>& colors = ColorList();
  if (std::find(colors.begin(), colors.end(), nColor) == colors.end()) colors.push_back(nColor);
}

std::vector<TColor> CTRTFOutput::Colors() { return ColorList(); }
void CTRTFOutput::ResetColors() { ColorList() = kInitialColors; }
void CTRTFOutput::SetWord2000Compatible(bool b) { g_word2000Compatible = b; }
bool CTRTFOutput::GetWord2000Compatible() { return g_word2000Compatible; }
// A value of 0 or less falls back to 96, because the conversions from pixels to twips divide by
// this number.
void CTRTFOutput::SetPixelsPerInch(int nPpi) { g_pixelsPerInch = nPpi > 0 ? nPpi : 96; }
int CTRTFOutput::PixelsPerInch() { return g_pixelsPerInch; }

// --- life cycle ---

CTRTFOutput::CTRTFOutput(QIODevice* pStream, const QString& szApplName,
                         const CTDecorationDefinition* pDecorationDef, double nPaperWCm,
                         double nPaperHCm, double nMarginsCmL, double nMarginsCmR,
                         double nMarginsCmT, double nMarginsCmB)
    : CTDocOutput(szApplName, pDecorationDef),
      v_stream(pStream),
      v_paperW(CmToTwips(nPaperWCm)),
      v_paperH(CmToTwips(nPaperHCm)),
      v_marginL(CmToTwips(nMarginsCmL)),
      v_marginR(CmToTwips(nMarginsCmR)),
      v_marginT(CmToTwips(nMarginsCmT)),
      v_marginB(CmToTwips(nMarginsCmB)) {
  v_buffer.reserve(kFlushSize + 4096);
}

CTRTFOutput::~CTRTFOutput() {
  // A destructor must not let an exception out, as that would end the program.
  try {
    Close();
  } catch (...) {
    // Nobody is left to tell; callers that need the outcome call Close() themselves.
  }
  // No worker outlives the writer: after a failed close the pictures still in work are
  // dropped, and the threads are joined.
  v_pictures.reset();
}

void CTRTFOutput::Close() {
  if (v_closed) return;
  // A document with no content still gets its header, so the closing brace below has an opening
  // one.
  EnsureHeader();
  WriteLine("}");
  // Set before the flush: if writing fails there, a second Close, such as the destructor's,
  // returns at once and adds no second brace.
  v_closed = true;
  Flush(true);
}

// --- byte output ---

void CTRTFOutput::WriteOut(const QByteArray& bytes) {
  // Once bytes are lost the document stays broken: nothing later may look like success.
  if (v_failed || !v_stream || v_stream->write(bytes) != bytes.size()) {
    // A missing stream, an earlier failure and a short write all end here. The flag stays set, so
    // each later attempt throws as well.
    v_failed = true;
    throw CTDocWriteError("the document could not be written");
  }
}

void CTRTFOutput::Flush(bool bAll) {
  if (!v_buffer.isEmpty()) {
    // The bytes leave the buffer before anything is written, so an exception from WriteOut does
    // not leave them behind for a second attempt.
    QByteArray pending = std::move(v_buffer);
    v_buffer = QByteArray();
    v_buffer.reserve(kFlushSize + 4096);
    // Counts the bytes that have left the buffer. Picture data is not included, as its length is
    // unknown until a worker is done.
    v_literal += pending.size();
    // Writing directly is allowed only while nothing is queued; otherwise these bytes would
    // overtake a picture that belongs before them.
    if (v_pictures && !v_pictures->Empty())
      v_pictures->AddBytes(std::move(pending));
    else
      WriteOut(pending);
  }
  // Runs even when the buffer was empty, so that Close can wait for the last pictures. Without
  // bAll it passes on what is ready and returns.
  if (v_pictures) v_pictures->Drain(bAll, [this](const QByteArray& bytes) { WriteOut(bytes); });
}

void CTRTFOutput::StartPicture(const CTDocGraphic& pGraphic, int nDpi) {
  // The threads are started with the first picture; a report of text alone needs none.
  if (!v_pictures) v_pictures = std::make_unique<LTPictureQueue>(PictureWorkerCount());
  // The size must be read before the move on the next line. What the buffer holds precedes the
  // picture in the document, so it is queued first, even when it is far below the flush size.
  v_literal += v_buffer.size();
  v_pictures->AddBytes(std::move(v_buffer));
  v_buffer = QByteArray();
  v_buffer.reserve(kFlushSize + 4096);
  v_pictures->AddPicture(pGraphic, nDpi);
  v_pictures->Drain(false, [this](const QByteArray& bytes) { WriteOut(bytes); });
}

void CTRTFOutput::WriteByte(char c) {
  v_buffer.append(c);
  if (v_buffer.size() >= kFlushSize) Flush();
}

void CTRTFOutput::Write(const char* sz) {
  v_buffer.append(sz);
  if (v_buffer.size() >= kFlushSize) Flush();
}

void CTRTFOutput::Write(const QString& sz) {
  // Keeps just the low byte of each character, which suits control words and plain names; texts
  // that may hold other characters or braces go through WriteText.
  for (QChar ch : sz) v_buffer.append(static_cast<char>(ch.unicode() & 0xFF));
  if (v_buffer.size() >= kFlushSize) Flush();
}

void CTRTFOutput::WriteInt(long long n) {
  // The longest 64-bit number takes 20 characters with its sign. No flush is tested here; the next
  // Write does that.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, n);
  v_buffer.append(digits, result.ptr - digits);
}

void CTRTFOutput::WriteLine(const char* sz) {
  Write(sz);
  Write("\r\n");
}

void CTRTFOutput::WriteText(const QString& szStr) {
  for (QChar ch : szStr) {
    const char16_t code = ch.unicode();
    if (code == u'\n') {
      WriteLine("\\par");
    } else if (code == u'\t') {
      v_buffer.append('\t');
    } else if (code < 0x20 || code == 0x7F) {
      // Carriage returns and other control characters have no place in the text.
    } else if (code == u'\\' || code == u'{' || code == u'}') {
      // These three characters are RTF syntax, so a bare one in a text would open or close a group
      // or begin a control word.
      v_buffer.append('\\');
      v_buffer.append(static_cast<char>(code));
    } else if (code >= 0xA0 && code <= 0xFF) {
      // Latin-1 letters are the same in the document's code page; as byte escapes they reach
      // readers that know no Unicode escapes too.
      static const char kHex[] = "0123456789abcdef";
      // The letter é, U+00E9, becomes \'e9.
      const char escape[4] = {'\\', '\'', kHex[code >> 4], kHex[code & 0x0F]};
      v_buffer.append(escape, 4);
    } else if (code >= 0x80) {
      // Above Latin-1, and the C1 controls (the code page has other characters there).
      v_buffer.append("\\u");
      WriteInt(static_cast<std::int16_t>(code));
      v_buffer.append(' ');
    } else {
      v_buffer.append(static_cast<char>(code));
    }
  }
  if (v_buffer.size() >= kFlushSize) Flush();
}

// --- numbers of colours and fonts ---

int CTRTFOutput::ColorNumber(TColor nColor) const {
  const auto it = std::find(v_colors.begin(), v_colors.end(), nColor);
  // The colour table opens with an empty entry 0, so the list's index is raised by one. A colour
  // that was not registered in time gets 0, the automatic colour.
  return it == v_colors.end() ? 0 : static_cast<int>(it - v_colors.begin()) + 1;
}

int CTRTFOutput::FontNumber(const QString& szName) const {
  // Names are compared without regard to case; an unknown one falls back to font 0, which the
  // header also declares as the default.
  for (qsizetype i = 0; i < v_docFontNames.size(); ++i)
    if (v_docFontNames[i].compare(szName, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return 0;
}

void CTRTFOutput::WriteFontStyle(const CTDocFont& pFont) {
  // Styles are only switched on here. Outside a group the caller has to switch them off again, as
  // TextStyle does.
  if (pFont.styles & fsBold) Write("\\b");
  if (pFont.styles & fsItalic) Write("\\i");
  if (pFont.styles & fsUnderline) Write("\\ul");
  if (pFont.styles & fsStrikeOut) Write("\\strike");
  Write("\\cf");
  WriteInt(ColorNumber(pFont.color));
  Write("\\f");
  WriteInt(FontNumber(pFont.name));
  Write("\\fs");
  // The \fs word counts half points, so a 10 point font is written as 20.
  WriteInt(2LL * pFont.size);
  Write("\\cgrid ");
}

// The style sheet and the headings themselves both use this. An RTF paragraph does not take its
// look from the style number alone, so the formatting is repeated with it, and sharing the code
// keeps the two equal. The enum value serves as the style number.
void CTRTFOutput::WriteParagraphStyle(TDocFontRole nFont, bool bNumbered) {
  const int style = static_cast<int>(nFont);
  Write("\\s");
  WriteInt(style);
  Write("\\sb240\\sa60\\keepn\\nowidctlpar\\widctlpar");
  Write(TabStopOf(nFont));
  if (bNumbered) {
    // List levels count from 0: Heading1 is level 0 and gets no \ilvl word, Heading2 is level 1.
    const int level = style - static_cast<int>(TDocFontRole::Heading1);
    Write("\\ls1");
    if (level > 0) {
      Write("\\ilvl");
      WriteInt(level);
    }
    Write("\\outlinelevel");
    WriteInt(level);
  }
  Write("\\adjustright ");
  WriteFontStyle(Font(nFont));
}

// The width between the margins in twips; a size of 0 is the reader's default.
int CTRTFOutput::UsableWidth() const {
  // With no sizes given this yields 12240 - 2 * 1797 = 8646 twips. Margins wider than the paper
  // give 0 and no negative width.
  const int paper = v_paperW ? v_paperW : kDefaultPaperWidthTwips;
  return std::max(0, paper - (v_marginL ? v_marginL : kDefaultMarginTwips) -
                         (v_marginR ? v_marginR : kDefaultMarginTwips));
}

// --- header ---

void CTRTFOutput::EnsureHeader() {
  if (v_initialized) return;
  // Set before the header is written, because a picture in the page header or footer calls
  // PutGraphic, which comes back here; otherwise the calls would never end.
  v_initialized = true;
  WriteHeader();
}

void CTRTFOutput::WriteHeader() {
  // From here on the numbers come from these copies, so changes to the shared colour list cannot
  // shift numbers already used in this document.
  v_colors = ColorList();
  v_docFontNames = FontNames();
  const int normalSize = 2 * Font(TDocFontRole::Normal).size;

  WriteLine("{\\rtf1\\ansi\\ansicpg1252\\uc0");
  const long long language = CTVersionUtils::GetLanguage();
  Write("\\deff0\\deflang");
  WriteInt(language);
  Write("\\deflangfe");
  WriteInt(language);
  WriteLine("");

  WriteLine("{\\fonttbl");
  for (qsizetype i = 0; i < v_docFontNames.size(); ++i) {
    Write("{\\f");
    WriteInt(i);
    Write("\\fnil\\fcharset0\\fprq0 ");
    Write(v_docFontNames[i]);
    WriteLine(";}");
  }
  WriteLine("}");

  // The semicolon right after the word is the empty entry 0, the automatic colour.
  WriteLine("{\\colortbl;");
  for (TColor color : v_colors) {
    // The table receives the resolved colour, while v_colors keeps the value as registered, since
    // that is what ColorNumber searches for.
    const TColor plain = ResolveColor(color);
    Write("\\red");
    WriteInt(ColorRed(plain));
    Write("\\green");
    WriteInt(ColorGreen(plain));
    Write("\\blue");
    WriteInt(ColorBlue(plain));
    WriteLine(";");
  }
  WriteLine("}");

  WriteLine("{\\stylesheet");
  Write("{\\nowidctlpar\\widctlpar\\adjustright \\fs");
  WriteInt(normalSize);
  WriteLine("\\cgrid \\snext0 Normal;}");
  struct Style {
    TDocFontRole font;
    bool numbered;
    const char* closing;
  };
  const Style styles[] = {
      {TDocFontRole::Heading0, true, "\\sbasedon0 \\snext0 heading 1;}"},
      {TDocFontRole::Heading1, true, "\\sbasedon0 \\snext0 heading 1;}"},
      {TDocFontRole::Heading2, true, "\\sbasedon0 \\snext0 heading 2;}"},
      {TDocFontRole::Heading3, true, "\\sbasedon0 \\snext0 heading 3;}"},
      {TDocFontRole::Heading4, true, "\\sbasedon0 \\snext0 heading 4;}"},
      {TDocFontRole::Title, false, "\\sbasedon0 \\snext0 heading 5;}"},
      {TDocFontRole::SubTitle, false, "\\sbasedon0 \\snext0 heading 6;}"},
  };
  for (const Style& style : styles) {
    Write("{");
    WriteParagraphStyle(style.font, style.numbered);
    WriteLine(style.closing);
  }
  WriteLine("{\\*\\cs10 \\additive Default Paragraph Font;}");
  Write("{\\s15\\nowidctlpar\\widctlpar \\fs");
  WriteInt(normalSize);
  WriteLine("\\cgrid \\sbasedon0 \\snext15 header;}");
  Write("{\\s16\\nowidctlpar\\widctlpar \\fs");
  WriteInt(normalSize);
  WriteLine("\\cgrid \\sbasedon0 \\snext16 footer;}");
  WriteLine("{\\*\\cs17 \\additive \\sbasedon10 page number;}");
  WriteLine("}");

  WriteLine("{\\*\\listtable");
  WriteLine("{\\list\\listtemplateid67698719");
  static const char kHexDigits[] = "0123456789abcdef";
  auto byteEscape = [&](int value) {
    const char escape[5] = {'\\', '\'', kHexDigits[(value >> 4) & 0xF], kHexDigits[value & 0xF], 0};
    Write(escape);
  };
  for (int k = 1; k <= 9; ++k) {
    WriteLine(
        "{\\listlevel\\levelnfc0\\leveljc0\\levelfollow0\\levelstartat1\\levelspace0\\levelindent"
        "0");
    Write("{\\leveltext");
    // The level's text starts with its length, followed by placeholders for the level numbers,
    // each with a dot. Level 3 has the length 6 and the placeholders 0, 1 and 2.
    byteEscape(2 * k);
    for (int j = 0; j < k; ++j) {
      byteEscape(j);
      Write(".");
    }
    WriteLine(";}");
    Write("{\\levelnumbers");
    // The positions of the placeholders within that text, counted from 1: level 3 gives 1, 3 and
    // 5, as the dots stand between them.
    for (int j = 1; j <= 2 * k - 1; j += 2) byteEscape(j);
    Write(";}");
    Write(kListIndents[k - 1]);
    WriteLine(" }");
  }
  WriteLine("{\\listname ;}");
  WriteLine("\\listid1411465531");
  WriteLine("}");
  WriteLine("}");
  // Headings refer to the list through \ls1, and this entry ties that number to the list's id;
  // both ids must be the same for the numbering to work.
  WriteLine("{\\*\\listoverridetable{\\listoverride\\listid1411465531\\listoverridecount0\\ls1}}");

  Write("\\widowctrl\\ftnbj\\aenddoc\\formshade\\viewkind1\\viewscale100\\pgbrdrhead\\pgbrdrfoot");
  const std::pair<const char*, int> sizes[] = {{"\\paperw", v_paperW}, {"\\paperh", v_paperH},
                                               {"\\margl", v_marginL}, {"\\margr", v_marginR},
                                               {"\\margt", v_marginT}, {"\\margb", v_marginB}};
  for (const auto& [word, value] : sizes) {
    if (value == 0) continue;
    Write(word);
    WriteInt(value);
  }
  Write("\\deftab283");
  WriteLine(" \\fet0\\sectd");
  WriteLine("\\noxlattoyen");
  if (v_paperH < v_paperW) WriteLine("\\lndscpsxn");
  WriteLine("\\linex0\\endnhere\\sectdefaultcl");

  // Headers and footers belong to the section, so they follow \sectd and stand before the first
  // body text.
  if (const CTDecorationDefinition* def = DecorationDef(); def && def->GetMustPrintDecorations()) {
    WriteDecorationTable(true);
    WriteDecorationTable(false);
  }

  for (const char* line : kSectionNumbering) WriteLine(line);
  v_haveText = false;
}

void CTRTFOutput::WriteDecorationTable(bool bTop) {
  const CTDecorationDefinition& def = *DecorationDef();
  const CTDecorationDefinition::ZoneList& zones = def.DecorationListFor(bTop);
  const QString& line = bTop ? def.GetHeaderLine() : def.GetFooterLine();
  const bool printLine =
      (bTop ? def.GetMustPrintHeaderLine() : def.GetMustPrintFooterLine()) && !line.isEmpty();
  // With neither a zone nor a line to print, no group is written at all.
  if (zones.empty() && !printLine) return;
  const int normalSize = 2 * Font(TDocFontRole::Normal).size;
  const int width = UsableWidth();
  const CTPageDecoration* cells[3] = {nullptr, nullptr, nullptr};
  // One zone goes to the left, two go to the left and right, and three fill all cells in order.
  // With more than three, just the first and the last are shown.
  if (!zones.empty()) cells[0] = zones.front().get();
  if (zones.size() >= 2) cells[2] = zones.back().get();
  if (zones.size() == 3) cells[1] = zones[1].get();

  // The word processor starts a header or footer group with its own Unicode skip count: the
  // escapes need no fallback character there either.
  Write(bTop ? "{\\header \\uc0\\pard\\plain \\s15" : "{\\footer \\uc0\\pard\\plain \\s16");
  Write("\\nowidctlpar\\widctlpar \\fs");
  WriteInt(normalSize);
  WriteLine("\\cgrid");
  // The footer's line stands above its table, while the header's line follows below its table, so
  // in both cases it lies on the side of the page's text.
  if (!bTop && printLine) {
    Write("{\\fs");
    WriteInt(Round(normalSize * 0.66));
    Write(" ");
    WriteText(line);
    WriteLine(" \\par\\par}");
  }
  WriteLine("\\trowd \\trgaph20\\trrh200");
  // Cell edges are measured from the left and not as widths. Each is taken from the full width, so
  // the last is exact: 9638 gives 3212, 6425 and 9638.
  const int edges[3] = {width / 3, (2 * width) / 3, width};
  for (int i = 0; i < 3; ++i) {
    // The cast of an empty cell's null pointer gives null, so such a cell is simply centred
    // vertically.
    const bool pageNr = dynamic_cast<const CTPageNrDecoration*>(cells[i]) != nullptr;
    Write(pageNr ? (bTop ? "\\clvertalt " : "\\clvertalb ") : "\\clvertalc ");
    Write("\\clcbpat0 \\cltxlrtb ");
    Write("\\cellx");
    WriteInt(edges[i]);
    WriteLine("");
  }
  const char* const aligns[3] = {"\\ql ", "\\qc ", "\\qr "};
  for (int i = 0; i < 3; ++i) {
    Write("\\pard \\intbl ");
    Write(aligns[i]);
    WriteDecoration(cells[i]);
    WriteLine(" \\cell");
  }
  WriteLine("\\row \\pard");
  if (bTop && printLine) {
    Write("{\\fs");
    WriteInt(Round(normalSize * 0.8));
    Write(" \\par\\par ");
    WriteText(line);
    WriteLine("}");
  }
  WriteLine("}");
}

void CTRTFOutput::WriteDecoration(const CTPageDecoration* pZone) {
  if (!pZone) return;
  if (const auto* pageNr = dynamic_cast<const CTPageNrDecoration*>(pZone)) {
    Write("{\\cs17 ");
    // The caption's argument is left empty because the number is not known here; the PAGE field
    // after it supplies it on every page. The 1 in the field result is what shows until the reader
    // updates the field.
    WriteText(TBaseMsg::GetUnicodeString(pageNr->v_capMsgNr, QStringList{QString()}));
    Write("}");
    WriteLine("{\\field{\\*\\fldinst {\\cs17 PAGE }}");
    WriteLine("{\\fldrslt {\\cs17\\lang1024 1}}}");
  } else if (const auto* text = dynamic_cast<const CTTextDecoration*>(pZone)) {
    for (qsizetype i = 0; i < text->v_strs.size(); ++i) {
      if (i > 0) WriteLine("{\\par}");
      Write("{\\cs17 ");
      WriteText(text->v_strs[i]);
      Write("}");
    }
  } else if (const auto* preloaded = dynamic_cast<const CTPreloadedGraphicDecoration*>(pZone)) {
    // No new paragraph after the picture, as it would make the table cell taller.
    PutGraphic(0.4, preloaded->GetGraphic(), false);
  } else if (const auto* file = dynamic_cast<const CTGraphicDecoration*>(pZone)) {
    const CTDocGraphic graphic = CTDocGraphic::FromFile(file->v_fileName);
    PutGraphic(0.4, &graphic, false);
  }
}

// --- text ---

void CTRTFOutput::TextStyle(const QString& szStr, TFontStyles pStyle, TColor nColor,
                            int nTabIndex) {
  EnsureHeader();
  CTDocFont font = Font(TDocFontRole::Normal);
  // The given styles are added to those of the normal font, so a bold normal font cannot be made
  // plain here.
  font.styles |= pStyle;
  font.color = nColor;
  WriteFontStyle(font);
  for (int i = 0; i < nTabIndex; ++i) Write("\\tab ");
  WriteText(szStr);
  // Marks a paragraph that is still open. Headings and tables look at it to end that paragraph
  // first; the methods that write \par clear it.
  v_haveText = true;
  // The text is not enclosed in a group, so a style left on would carry over to what follows.
  // Colour and size need no reset, since each run sets its own.
  if (font.styles & fsBold) Write("\\b0 ");
  if (font.styles & fsItalic) Write("\\i0 ");
  if (font.styles & fsUnderline) Write("\\ul0 ");
  if (font.styles & fsStrikeOut) Write("\\strike0 ");
}

void CTRTFOutput::TextWriteln() {
  EnsureHeader();
  WriteLine("");
  WriteLine("\\par");
  v_haveText = false;
}

void CTRTFOutput::NewPage() {
  EnsureHeader();
  // A break straight after a table would belong to no paragraph, and the word processor
  // drops it: an empty paragraph below the table carries it.
  if (Position() == v_tableEnd) WriteLine("\\par");
  WriteLine("");
  WriteLine("\\page");
  v_haveText = false;
}

void CTRTFOutput::TextLeft(const QString& szStr, TFontStyles pStyle, TColor nColor) {
  EnsureHeader();
  TextStyle(szStr, pStyle, nColor, 0);
  WriteLine("\\par");
  v_haveText = false;
}

void CTRTFOutput::TextCenter(const QString& szStr, TFontStyles pStyle, TColor nColor) {
  EnsureHeader();
  Write("\\qc ");
  TextStyle(szStr, pStyle, nColor, 0);
  // Alignment stays in force for the following paragraphs, so it is set back to the left after
  // this one ends.
  WriteLine("\\par \\ql");
  v_haveText = false;
}

void CTRTFOutput::TextRight(const QString& szStr, TFontStyles pStyle, TColor nColor) {
  EnsureHeader();
  Write("\\qr ");
  TextStyle(szStr, pStyle, nColor, 0);
  WriteLine("\\par \\ql");
  v_haveText = false;
}

void CTRTFOutput::PutHeading(TDocFontRole nFont, const QString& szStr, bool bIndexEntry) {
  EnsureHeader();
  if (v_haveText) WriteLine("\\par");
  if (bIndexEntry) {
    // This group holds a ready-made number for readers without list support; others skip it and
    // number the heading themselves through \ls1.
    Write("{\\listtext\\pard\\plain\\s");
    WriteInt(static_cast<int>(nFont));
    WriteLine("");
    WriteFontStyle(Font(nFont));
    WriteLine("\\hich\\af1\\dbch\\af0\\loch\\f1 X.\\tab");
    WriteLine("}");
  }
  WriteLine("\\pard\\plain");
  // The braces confine the heading's font and paragraph format, so the text after it continues
  // with the plain state set just before.
  WriteLine("{");
  WriteParagraphStyle(nFont, bIndexEntry);
  WriteText(szStr);
  WriteLine("\\par");
  WriteLine("}");
  v_haveText = false;
}

// --- tables ---

void CTRTFOutput::PutDocTable(CTDocTable& pTable) {
  EnsureHeader();
  // A table has to begin in a paragraph of its own.
  if (v_haveText) TextWriteln();
  // The table writes in its own font; the normal font comes back on every path.
  struct LTFontGuard {
    CTDocFont& font;
    CTDocFont saved;
    ~LTFontGuard() { font = saved; }
  } guard{FontRef(TDocFontRole::Normal), Font(TDocFontRole::Normal)};
  CTDocFont& normal = FontRef(TDocFontRole::Normal);
  pTable.GetFontCharacteristics(normal);
  // The table's sizes are pixels at this resolution; at 96 a pixel is 15 twips, so 8646 usable
  // twips become 576 pixels.
  const int ppi = g_pixelsPerInch;
  // Never wider than the space between the margins: wide columns wrap their texts.
  const std::vector<int> widths =
      pTable.ColumnWidthsWithin(static_cast<int>(UsableWidth() * ppi / 1440));

  const int nbColumns = pTable.GetNbColumns();
  for (int r = 0; r < pTable.GetNbRows(); ++r) {
    Write("\\trowd \\trgaph20\\trrh");
    // The 50 twips taken off equal the cell padding of 40 above and 10 below, set in the next
    // words. A height of 20 pixels gives 300 - 50 = 250. A positive value is a minimum, so wrapped
    // text can still make the row higher.
    WriteInt(pTable.GetRowHeight(r) * 1440 / ppi - 50);
    Write(" ");
    Write(
        "\\trpaddft3\\trpaddt40\\trpaddfb3\\trpaddb10\\trpaddfl3\\trpaddl20\\trpaddfr3\\trpaddr20"
        " ");
    // Rows marked this way are repeated at the top of each page the table runs on to.
    if (r < pTable.GetNbTitleRows()) Write("\\trhdr");
    WriteLine("");

    long long rightEdge = 0;
    // RTF wants all cell definitions of a row before the first content. This loop and the one
    // below must therefore step by the same spans, or the numbers of \cellx and \cell would
    // differ.
    for (int c = 0; c < nbColumns;) {
      const int span = pTable.GetColumnSpan(c, r);
      for (int k = c; k < c + span; ++k) rightEdge += widths[static_cast<size_t>(k)];
      Write("\\clvertalt ");
      auto border = [&](const char* word, bool has, TColor borderColor) {
        if (!has) return;
        Write(word);
        Write("\\brdrs\\brdrw10\\brdrcf");
        WriteInt(ColorNumber(borderColor));
        Write(" ");
      };
      TColor top = 0, bottom = 0, left = 0, right = 0;
      const bool hasTop = pTable.HasTopBorderColor(c, r, top);
      const bool hasBottom = pTable.HasBottomBorderColor(c, r, bottom);
      const bool hasLeft = pTable.HasLeftBorderColor(c, r, left);
      const bool hasRight = pTable.HasRightBorderColor(c, r, right);
      border("\\clbrdrt", hasTop, top);
      border("\\clbrdrb", hasBottom, bottom);
      border("\\clbrdrl", hasLeft, left);
      border("\\clbrdrr", hasRight, right);
      const TColor background = pTable.GetBgColor(c, r);
      // White is written as no fill. A colour missing from the document's table cannot be named,
      // so such a cell gets a 10 % shading pattern, 1000 being hundredths of a percent.
      if (ResolveColor(background) == clWhite) {
        Write("\\clcbpat0");
      } else if (const int number = ColorNumber(background); number > 0) {
        Write("\\clcbpat");
        WriteInt(number);
      } else {
        Write("\\clshdng1000\\clcbpat0");
      }
      Write(" \\cltxlrtb ");
      if (pTable.GetHorAlign(c, r) == THorAlign::Right) Write("\\clpadfr3\\clpadr40");
      Write("\\cellx");
      // The edge is summed in pixels and converted only here, so rounding errors do not add up
      // across the columns: an edge at 160 pixels is 2400 twips at 96.
      WriteInt(rightEdge * 1440 / ppi);
      WriteLine("");
      c += span;
    }

    for (int c = 0; c < nbColumns;) {
      const int span = pTable.GetColumnSpan(c, r);
      Write("\\pard \\intbl ");
      Write(AlignWord(pTable.GetHorAlign(c, r)));
      const CTDocGraphic* graphic = nullptr;
      double scale = 1.0;
      // The picture ends with its own paragraph, so the cell's text starts below it.
      if (pTable.GetGraphic(c, r, graphic, scale) && !graphic->IsEmpty())
        PutGraphic(scale, graphic, true);
      const int size = normal.size;
      // TextStyle takes its size from the normal font, so the cell's size is lent to that font for
      // one call and put back for the next cell.
      normal.size = pTable.GetFontSize(c, r);
      TextStyle(pTable.GetText(c, r), pTable.GetStyles(c, r), pTable.GetFontColor(c, r), 0);
      normal.size = size;
      WriteLine(" \\cell");
      c += span;
    }
    WriteLine("\\row \\pard");
  }
  // NewPage compares this with the current position to see whether anything has been written since
  // the table.
  v_tableEnd = Position();
}

// --- pictures ---

void CTRTFOutput::PutGraphic(double nScale, const CTDocGraphic* pGraphic, bool bAddNewLine) {
  EnsureHeader();
  if (!pGraphic || pGraphic->IsEmpty()) return;
  const int ppi = g_pixelsPerInch;
  // At scale 1 a picture pixel counts as 1/120 inch: at 96 pixels per inch the factor is 0.8,
  // which is written as 80 percent.
  const double s = nScale / 120.0 * ppi;
  const int width = pGraphic->Width();
  const int height = pGraphic->Height();
  Write("{\\*\\shppict {\\pict \\pngblip\\picw");
  WriteInt(width);
  Write("\\pich");
  WriteInt(height);
  if (g_word2000Compatible) {
    // The picture's own size on a screen of this resolution, scaled by the picture scale.
    const int percent = Round(s * 100.0);
    Write("\\picwgoal");
    // The goal is the unscaled size; the reader applies the percentage to it. A width of 480
    // pixels at 96 gives 7200 twips, shown as 5760 at 80 percent.
    WriteInt(Round(width * 1440.0 / ppi));
    Write("\\pichgoal");
    WriteInt(Round(height * 1440.0 / ppi));
    Write("\\picscalex");
    WriteInt(percent);
    Write("\\picscaley");
    WriteInt(percent);
  } else {
    // In this mode the scale goes into the goal size and the percentages stay at 100.
    Write("\\picscalex100\\picscaley100\\picwgoal");
    WriteInt(Round(width * s * 1440.0 / 120.0));
    Write("\\pichgoal");
    WriteInt(Round(height * s * 1440.0 / 120.0));
  }
  WriteLine("");
  // The opening words written above are queued ahead of the picture and the closing braces below
  // behind it, so the group is complete although the hexadecimal text is still being made.
  StartPicture(*pGraphic, ppi);
  WriteLine("}}");
  if (bAddNewLine) WriteLine("\\par");
}

void CTRTFOutput::PutGraphicFromFile(double nScale, const QString& szFileName, int nImageType,
                                     int nImageW, int nImageH) {
  EnsureHeader();
  // Type 1 is written as EMF and type 2 as JPEG; anything else, or a size of 0, leaves the picture
  // out.
  if (nImageW == 0 || nImageH == 0 || (nImageType != 1 && nImageType != 2)) return;
  QFile file(szFileName);
  // A file that cannot be opened is left out silently. All these tests come before the first byte
  // of the group, so no half-open group remains.
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  const int percent = Round(nScale / 120.0 * g_pixelsPerInch * 100.0);
  Write("{\\*\\shppict {\\pict \\");
  Write(nImageType == 1 ? "emfblip" : "jpegblip");
  Write("\\picscalex");
  WriteInt(percent);
  Write("\\picscaley");
  WriteInt(percent);
  WriteLine("");
  // The file's bytes go in as they are, with nothing to encode, so this is done at once without a
  // worker. The buffer grows by a little over twice the file's size before it is flushed.
  AppendHex(v_buffer, bytes);
  if (v_buffer.size() >= kFlushSize) Flush();
  WriteLine("}}");
  WriteLine("\\par");
}

// The exchanges with the download server, against the local https server.
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include "online/TrelmConfig.h"
#include "online/TrelmIntegration.h"
#include "tests/online/OnlineTestSupport.h"

using online_test::CTTestServer;

// Checks how CTTrelmIntegration builds addresses, reads texts, downloads and uploads files, and
// extracts a structure version from bytes. The address and version tests need no server; the
// Transport tests share one local server, whose request log and root folder outlive each test.
// Control files in that root change how it answers, so a test that writes one must remove it
// again. Downloads are judged by the return value and by what is left in the test's own folder.
TEST(TrelmUrl, HttpsWithThePortOnlyWhenNotTheDefault) {
  EXPECT_EQ(CTTrelmIntegration::BuildURL("dl.example", 443, "scripts/a.asp"),
            "https://dl.example/scripts/a.asp");
  EXPECT_EQ(CTTrelmIntegration::BuildURL("dl.example", 8443, "x"), "https://dl.example:8443/x");
  // Every character that would end or change a query value is encoded, "+" too.
  EXPECT_EQ(CTTrelmIntegration::EncodeQueryValue("a&b#c+d e/f"), "a%26b%23c%2Bd%20e%2Ff");
}

// Server 7 has no host but still gets the default port 443. The text starts as "old" to show that
// a failed exchange empties it.
TEST(TrelmUrl, AServerWithoutHostFailsEveryExchange) {
  QString host;
  int port = 0;
  CTTrelmConfig::GetHTTPServerNameAndPort(7, host, port);
  EXPECT_TRUE(host.isEmpty());
  EXPECT_EQ(port, 443);
  QString text = "old";
  EXPECT_FALSE(CTTrelmIntegration::GetStringFromInternet(7, "scripts/x.asp", text));
  EXPECT_TRUE(text.isEmpty());
  EXPECT_EQ(CTTrelmConfig::ServerCaption(1), "Ulmo");
  EXPECT_EQ(CTTrelmConfig::ServerCaption(10), "n/a");
}

class Transport : public ::testing::Test {
protected:
  static void SetUpTestSuite() { s_server = new CTTestServer; }
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
  }
  void SetUp() override {
    ASSERT_GT(s_server->Port(), 0) << "the test server did not start";
    // Discards requests logged by earlier tests, because some tests compare the whole log with an
    // exact list.
    s_server->TakeRequests();
    ASSERT_TRUE(v_dir.isValid());
  }
  // Hidden entries are included so that a temporary file with a leading dot is not missed.
  QStringList FolderEntries() const {
    return QDir(v_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  static CTTestServer* s_server;
  QTemporaryDir v_dir;
};
CTTestServer* Transport::s_server = nullptr;

TEST_F(Transport, ReadsATextAndEncodesTheQuery) {
  s_server->PutVersions("line one\r\nline two\r\n");
  QString text;
  // Only the value is encoded, not the whole query: "a+b c.exe" becomes a%2Bb%20c.exe, while the
  // "?" and "=" keep their meaning.
  ASSERT_TRUE(CTTrelmIntegration::GetStringFromInternet(
      0, "scripts/trelm_get_versions.asp?name=" + CTTrelmIntegration::EncodeQueryValue("a+b c.exe"),
      text));
  EXPECT_EQ(text, "line one\r\nline two\r\n");
  EXPECT_EQ(s_server->TakeRequests(),
            QStringList{"GET /scripts/trelm_get_versions.asp?name=a%2Bb%20c.exe"});
}

TEST_F(Transport, DownloadsAFileWithProgressUnderItsName) {
  const QByteArray data(200000, 'z');
  s_server->Put("builds/a&b #1.bin", data);
  const QString target = v_dir.filePath("copy.bin");
  qint64 calls = 0, last = 0;
  bool inRange = true;
  ASSERT_TRUE(CTTrelmIntegration::GetFileFromInternet(
      10, "builds\\a&b #1.bin", target, data.size(), [&](qint64 done, qint64 total) {
        ++calls;
        last = done;
        // Each call must report some progress, the expected size as total, and never more than
        // that total. The check of last below then requires the final call to report the whole
        // file.
        inRange = inRange && done > 0 && total == data.size() && done <= total;
      }));
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), data);
  EXPECT_GT(calls, 0);
  EXPECT_TRUE(inRange);
  EXPECT_EQ(last, data.size());
  // Only the target may remain, with no temporary file beside it.
  EXPECT_EQ(FolderEntries(), QStringList{"copy.bin"});
  // Backslashes became slashes, and the value is encoded.
  EXPECT_EQ(s_server->TakeRequests(),
            QStringList{"GET /scripts/trelm_download_file.asp?file=builds%2Fa%26b%20%231.bin"
                        "&server=10"});
}

TEST_F(Transport, FollowsARedirectThatStaysOnHttps) {
  s_server->Put("moved.bin", "12345");
  const QString target = v_dir.filePath("m.bin");
  EXPECT_TRUE(
      CTTrelmIntegration::GetFileFromInternet(0, "redirect-https/moved.bin", target, 5, {}));
  EXPECT_EQ(FolderEntries(), QStringList{"m.bin"});
}

TEST_F(Transport, AnythingButACompleteAnswerOfTheExpectedSizeLeavesNothing) {
  // The file has five bytes, so expecting 4 tests one byte too many and expecting 6 one byte too
  // few.
  s_server->Put("five.bin", "12345");
  struct Case {
    const char* what;
    const char* file;
    qint64 expected;
  } cases[] = {
      {"not found", "missing.bin", -1},
      {"server error", "status500", -1},
      {"redirect to http", "redirect-http/five.bin", 5},
      {"larger than expected", "five.bin", 4},
      {"smaller than expected", "five.bin", 6},
  };
  for (const Case& c : cases) {
    const QString target = v_dir.filePath("out.bin");
    EXPECT_FALSE(CTTrelmIntegration::GetFileFromInternet(0, c.file, target, c.expected, {}))
        << c.what;
    // Checked after every case, so a leftover is reported with the case that caused it.
    EXPECT_TRUE(FolderEntries().isEmpty())
        << c.what << ": " << FolderEntries().join(' ').toStdString();
  }
  // An error page is no text either.
  QString text;
  s_server->PutVersions("x");
  // The shared server may still hold the text of an earlier test; storing one and then removing it
  // makes sure that there is none to serve.
  QFile::remove(s_server->Root() + "/versions.txt");
  EXPECT_FALSE(
      CTTrelmIntegration::GetStringFromInternet(0, "scripts/trelm_get_versions.asp", text));
}

TEST_F(Transport, AStalledTransferEndsAtTheTimeout) {
  // The timeout is static and applies to later tests too, so it is put back. The check in between
  // is an EXPECT, which lets the restoring line run even when it fails.
  const int before = CTTrelmIntegration::TransferTimeout();
  CTTrelmIntegration::SetTransferTimeout(500);
  EXPECT_FALSE(
      CTTrelmIntegration::GetFileFromInternet(0, "stall", v_dir.filePath("s.bin"), 1000, {}));
  CTTrelmIntegration::SetTransferTimeout(before);
  EXPECT_TRUE(FolderEntries().isEmpty());
}

TEST_F(Transport, UploadsInBlocksAndTriesAgainWhenTheServerClosed) {
  // More than two blocks.
  QByteArray data;
  // The changing letters let the comparison reveal misplaced blocks, which a run of one letter
  // would hide.
  for (int i = 0; i < 700000; ++i) data.append(char('a' + i % 26));
  const QString source = v_dir.filePath("up.bin");
  {
    // The scope closes the file, and so flushes it, before the upload reads it.
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  }
  const auto session = CTTrelmIntegration::StartInternetSession();
  {
    QFile counter(s_server->Root() + "/close-first");
    ASSERT_TRUE(counter.open(QIODevice::WriteOnly));
    // The server closes this many requests before it answers normally, so the upload has to
    // succeed on a later attempt.
    counter.write("2");
  }
  EXPECT_TRUE(CTTrelmIntegration::SaveFileToInternet(session.get(), 0, "up.bin", source, {}));
  EXPECT_EQ(s_server->File("uploads/up.bin"), data);
  // Two closed requests and the one that got through make at least three. Taking them also empties
  // the log for the count below.
  EXPECT_GE(s_server->TakeRequests().size(), 3);
  // A server that never answers is given up after 20 attempts.
  {
    QFile counter(s_server->Root() + "/close-first");
    ASSERT_TRUE(counter.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // More than the 20 attempts allowed, so the upload gives up before the server would start
    // answering.
    counter.write("30");
  }
  EXPECT_FALSE(CTTrelmIntegration::SaveFileToInternet(session.get(), 0, "up2.bin", source, {}));
  // (the network layer may send a request once more on a connection it reused)
  const qsizetype sent = s_server->TakeRequests().size();
  EXPECT_GE(sent, CTTrelmIntegration::kUploadAttempts);
  // Fewer than 30 requests shows that the client stopped by itself and did not use up the counter.
  EXPECT_LT(sent, 30);
  QFile::remove(s_server->Root() + "/close-first");
  // With the counter file gone, the missing source file is what makes this upload fail.
  EXPECT_FALSE(
      CTTrelmIntegration::SaveFileToInternet(session.get(), 0, "x", v_dir.filePath("none"), {}));
}

TEST(StructureVersion, ReadFromTheEmbeddedDatabases) {
  // The embedded catalogue is far longer than 200 bytes.
  EXPECT_EQ(CTTrelmIntegration::GetCentralDbStructureVersionFromResource(), "");
  EXPECT_EQ(CTTrelmIntegration::GetCompanyDbStructureVersionFromResource(), "4.2.7");
  // The version is the text after the last space, cut at the next line end. "a b c\r\nd" gives
  // "c", and so does "a\r\nb c", where the last space is on the second line; without a space the
  // text counts from its start. Input of 200 bytes is still read, while 201 bytes give an empty
  // version.
  struct Case {
    QByteArray bytes;
    // Null marks the 200-byte row, whose expected version is the whole input.
    const char* version;
  } cases[] = {
      {"KZJ 1.2.3\r\nrest", "1.2.3"},
      {"1.2.3", "1.2.3"},
      {"a b c\r\nd", "c"},
      {"a\r\nb c", "c"},
      {QByteArray(200, 'x'), nullptr},
      {QByteArray(201, 'x'), ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CTTrelmIntegration::StructureVersionFromBytes(c.bytes),
              c.version ? QString(c.version) : QString(200, 'x'))
        << c.bytes.left(20).toStdString();
}

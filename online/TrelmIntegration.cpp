/*
 * Turns a server id and a relative path into an https exchange and runs it to its end before
 * returning. ServerURL finds the host, MakeRequest sets the rules of the request, and Await runs
 * the reply and hands its blocks to a sink: a byte array for texts, a file for downloads, nothing
 * for uploads. Await deletes the reply, so a caller that needs more than success or failure has to
 * copy it out earlier. The transfer timeout is shared by the exchanges. The structure version
 * functions use no network; they read embedded resources.
 */
#include "online/TrelmIntegration.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "base/CodePage.h"
#include "db/ResDbEngine.h"
#include "online/TrelmConfig.h"

namespace {

// MakeRequest reads this in milliseconds, so a change counts from the next request on.
int g_transferTimeout = 30000;

QNetworkRequest MakeRequest(const QString& szUrl) {
  // Strict mode does not repair a malformed URL but makes it invalid, and the exchange then fails.
  QNetworkRequest request{QUrl(szUrl, QUrl::StrictMode)};
  // Redirects are followed only while they stay on https (checked for every step below).
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setMaximumRedirectsAllowed(5);
  request.setTransferTimeout(g_transferTimeout);
  // The cache is neither filled nor read, so an answer comes from the network each time.
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  return request;
}

bool Is2xx(QNetworkReply* reply) {
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // There is no status when the connection failed before a response header came.
  if (!status.isValid()) return false;
  const int code = status.toInt();
  return code >= 200 && code < 300;
}

// Runs the reply to its end in a local event loop that leaves user input waiting, handing
// every block of the answer to pSink (which may refuse it). True on a 2xx answer without
// error that the sink took completely. The reply is deleted.
bool Await(QNetworkReply* reply, const std::function<bool(const QByteArray&)>& pSink,
           const CTTrelmIntegration::TProgress& pProgress, bool bUpload) {
  // Set by a redirect away from https, an answer that is not 2xx or a sink that refuses a block.
  // It is never reset, so what arrives later cannot turn the failure into a success.
  bool failed = false;
  qint64 dropped = 0;
  constexpr qint64 kMaxDropped = 65536;
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, &failed](const QUrl& url) {
    if (url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0) {
      // Under the user-verified policy the reply waits for this signal before it follows the
      // redirect.
      emit reply->redirectAllowed();
    } else {
      failed = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, &failed, &dropped, &pSink] {
    // An error page is never taken for the answer: it is read to its end and dropped (a
    // page that goes on and on is cut).
    if (failed || !Is2xx(reply)) {
      failed = true;
      dropped += reply->readAll().size();
      if (dropped > kMaxDropped) reply->abort();
    } else if (!pSink(reply->readAll())) {
      failed = true;
      reply->abort();
    }
  });
  auto progress = [&pProgress](qint64 nDone, qint64 nTotal) {
    // An unknown total comes as -1, an empty one as 0.
    if (pProgress && nDone > 0 && nTotal > 0 && nDone <= nTotal) pProgress(nDone, nTotal);
  };
  if (bUpload)
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, progress);
  else
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, progress);
  // An aborted reply emits finished as well, so the loop also ends on the failure paths above.
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // A reply that has already finished would not emit the signal again, and the loop would wait
  // forever.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  bool ok = !failed && reply->error() == QNetworkReply::NoError && Is2xx(reply);
  if (ok) {
    // Bytes still buffered when the reply finished have not reached the sink; without this read
    // the end of an answer could be lost.
    const QByteArray rest = reply->readAll();
    if (!rest.isEmpty() && !pSink(rest)) ok = false;
  }
  // This also cuts the connections, whose handlers refer to local variables of this function. The
  // loop has returned, so the reply is not deleted from within one of its own signals.
  delete reply;
  return ok;
}

// An empty result means that the id has no host; callers then give up before making a request.
QString ServerURL(int nServerID, const QString& szRelativeURL) {
  QString host;
  int port = 0;
  CTTrelmConfig::GetHTTPServerNameAndPort(nServerID, host, port);
  if (host.isEmpty()) return QString();
  return CTTrelmIntegration::BuildURL(host, port, szRelativeURL);
}

}  // namespace

int CTTrelmIntegration::TransferTimeout() { return g_transferTimeout; }
void CTTrelmIntegration::SetTransferTimeout(int nMilliseconds) {
  // Zero or a negative value brings back the default of 30 seconds, so the timeout cannot be
  // switched off by it.
  g_transferTimeout = nMilliseconds > 0 ? nMilliseconds : 30000;
}

QString CTTrelmIntegration::BuildURL(const QString& szServerName, int nPort,
                                     const QString& szRelativeURL) {
  QString url = QStringLiteral("https://") + szServerName;
  if (nPort != CTTrelmConfig::kDefaultPort) url += QLatin1Char(':') + QString::number(nPort);
  return url + QLatin1Char('/') + szRelativeURL;
}

QString CTTrelmIntegration::EncodeQueryValue(const QString& szValue) {
  // Unreserved characters stay; "+" is encoded too, a server reads it as a blank.
  return QString::fromLatin1(QUrl::toPercentEncoding(szValue));
}

bool CTTrelmIntegration::GetStringFromInternet(int nTrelmServerID,
                                               const QString& szScriptRelativeURL,
                                               QString& szReadStr) {
  // Cleared first and filled only after success, so a failed call leaves an empty text and not
  // half an answer.
  szReadStr.clear();
  const QString url = ServerURL(nTrelmServerID, szScriptRelativeURL);
  if (url.isEmpty()) return false;
  QNetworkAccessManager manager;
  QByteArray answer;
  const bool ok = Await(
      manager.get(MakeRequest(url)),
      [&answer](const QByteArray& block) {
        answer += block;
        return true;
      },
      TProgress(), false);
  if (!ok) return false;
  szReadStr = CTCodePage::ToUnicode(answer, CTCodePage::kDefaultCodePage);
  return true;
}

bool CTTrelmIntegration::GetFileFromInternet(int nTrelmServerID, const QString& szFileRelativeURL,
                                             const QString& szLocalFileName, qint64 nExpectedSize,
                                             const TProgress& pProgIndic) {
  QString file = szFileRelativeURL;
  // "a\b.bin" becomes "a/b.bin" here and "a%2Fb.bin" in the query.
  file.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString url = ServerURL(nTrelmServerID, QStringLiteral("scripts/trelm_download_file.asp"));
  if (url.isEmpty() || szLocalFileName.isEmpty()) return false;
  const QString query = QStringLiteral("?file=") + EncodeQueryValue(file) +
                        QStringLiteral("&server=") + QString::number(nTrelmServerID);

  // The answer goes into a new file beside the target (created exclusively, mode 0600) and
  // takes the target's name only once it is complete.
  QByteArray tempName = QFile::encodeName(szLocalFileName + QStringLiteral(".XXXXXX"));
  // mkostemp writes the real name over the X's in tempName, which the rename and the unlink below
  // rely on. Lying in the target's folder, the file can be renamed without being copied.
  const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
  if (fd < 0) return false;
  qint64 written = 0;
  bool writeFailed = false;
  QNetworkAccessManager manager;
  bool ok = Await(
      manager.get(MakeRequest(url + query)),
      [&](const QByteArray& block) {
        // Checked before writing: with 1000 bytes expected and 900 written, a block of 200 is
        // refused and the transfer aborted. An answer that is too short is noticed only after
        // Await.
        if (nExpectedSize >= 0 && written + block.size() > nExpectedSize) return false;
        const char* p = block.constData();
        qint64 left = block.size();
        while (left > 0) {
          // write may take fewer bytes than offered, so the pointer and the rest move on by what
          // it took. A call interrupted by a signal is repeated.
          const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
          if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            writeFailed = true;
            return false;
          }
          p += n;
          left -= n;
        }
        written += block.size();
        return true;
      },
      pProgIndic, false);
  ok = ok && !writeFailed && (nExpectedSize < 0 || written == nExpectedSize);
  // fsync and close stand to the left of && so that they run after a failed transfer too;
  // otherwise the descriptor would stay open. Syncing comes before the rename so that the target's
  // name is not given to data that has yet to reach the disk.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  const QByteArray target = QFile::encodeName(szLocalFileName);
  // rename replaces an existing target in one step: a reader finds either the old file or the
  // complete new one.
  if (ok) ok = ::rename(tempName.constData(), target.constData()) == 0;
  if (!ok) ::unlink(tempName.constData());
  return ok;
}

std::unique_ptr<QNetworkAccessManager> CTTrelmIntegration::StartInternetSession() {
  auto session = std::make_unique<QNetworkAccessManager>();
  // The system's proxy settings, as every other exchange.
  session->setProxy(QNetworkProxy::DefaultProxy);
  return session;
}

bool CTTrelmIntegration::SaveFileToInternet(QNetworkAccessManager* hSession, int nTrelmServerID,
                                            const QString& szFileRelativeURL,
                                            const QString& szLocalFileName,
                                            const TProgress& pProgIndic) {
  // The session belongs to the caller and has to outlive this call.
  if (!hSession) return false;
  const QString url = ServerURL(nTrelmServerID, QStringLiteral("scripts/trelm_receive_file.asp"));
  if (url.isEmpty()) return false;
  // The file is read in blocks; a block that falls short before the end is a failed read.
  QFile in(szLocalFileName);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const qint64 total = in.size();
  QByteArray body;
  body.reserve(total);
  while (true) {
    const QByteArray block = in.read(kUploadBlockSize);
    if (block.isEmpty()) break;
    body += block;
    // With 400000 bytes the blocks are 327680 and 72320; the second is short but completes the
    // total, so reading goes on to the end of the file.
    if (block.size() < kUploadBlockSize && body.size() != total) return false;
  }
  if (in.error() != QFileDevice::NoError || body.size() != total) return false;

  // The body stays in memory, so each attempt sends the same bytes from the start.
  for (int attempt = 0; attempt < kUploadAttempts; ++attempt) {
    QNetworkRequest request =
        MakeRequest(url + QStringLiteral("?target=") + EncodeQueryValue(szFileRelativeURL));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/octet-stream"));
    request.setHeader(QNetworkRequest::ContentLengthHeader, total);
    QNetworkReply* reply = hSession->post(request, body);
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    // Await deletes the reply, so the error and status are copied as it finishes. This handler is
    // connected before the one in Await that ends the loop, and so runs first.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, &error, &status] {
      error = reply->error();
      status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    });
    const bool ok = Await(
        reply, [](const QByteArray&) { return true; }, pProgIndic, true);
    // Await accepts any 2xx, but only 200 counts here: a 204 gives false and is not tried again.
    if (ok) return status == 200;
    // A connection the server closed before it answered is worth another attempt.
    const bool retry = status == 0 && (error == QNetworkReply::RemoteHostClosedError ||
                                       error == QNetworkReply::TemporaryNetworkFailureError);
    if (!retry) return false;
  }
  return false;
}

// "Version 3.14\r\n" loses everything up to the blank, then everything from the carriage return,
// which leaves "3.14". The last blank of the whole text counts, even one on a later line.
QString CTTrelmIntegration::StructureVersionFromBytes(const QByteArray& bytes) {
  if (bytes.size() > 200) return QString();
  QString text = CTCodePage::ToUnicode(bytes, CTCodePage::kDefaultCodePage);
  const int blank = text.lastIndexOf(QLatin1Char(' '));
  if (blank >= 0) text.remove(0, blank + 1);
  const int cr = text.indexOf(QLatin1Char('\r'));
  if (cr >= 0) text.truncate(cr);
  return text;
}

namespace {

// The second name is tried only when the first is not found; a resource that is found but cannot
// be opened gives an empty text.
QString StructureVersionOf(const QString& szFirst, const QString& szSecond) {
  QString path = CTResDbEngine::FindResource(szFirst);
  if (path.isEmpty()) path = CTResDbEngine::FindResource(szSecond);
  if (path.isEmpty()) return QString();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  // Only the first 201 bytes matter: more than 200 give an empty text.
  return CTTrelmIntegration::StructureVersionFromBytes(f.read(201));
}

}  // namespace

QString CTTrelmIntegration::GetCentralDbStructureVersionFromResource() {
  return StructureVersionOf(QStringLiteral("Device_Database_Ref"),
                            QStringLiteral("Device_Database"));
}

QString CTTrelmIntegration::GetCompanyDbStructureVersionFromResource() {
  return StructureVersionOf(QStringLiteral("Company_Database_Ref"),
                            QStringLiteral("Company_Database_RO"));
}

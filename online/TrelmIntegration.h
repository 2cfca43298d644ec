#pragma once
// The exchanges with the download servers over https: texts (the version list, the download
// report), files with progress, and an upload path.
//
// Every exchange blocks its caller: it runs in a local event loop that leaves user input
// waiting, ends at the transfer timeout, follows redirects only while they stay on https, and
// succeeds only on a 2xx answer. A file is written under a temporary name beside its target
// and renamed once it is complete and has the expected size; on any failure nothing is left
// behind. Query values are percent-encoded ("+" included, which a server would read as a
// blank).

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QNetworkAccessManager;

class CTTrelmIntegration {
public:
  // Bytes received so far and the total; called only while both are above 0 and the bytes
  // do not exceed the total.
  using TProgress = std::function<void(qint64 nProgress, qint64 nProgressMax)>;

  // Upload blocks and attempts.
  static constexpr qint64 kUploadBlockSize = 327680;
  static constexpr int kUploadAttempts = 20;

  // "https://" + host, ":" + port unless it is 443, "/" + the relative path.
  static QString BuildURL(const QString& szServerName, int nPort, const QString& szRelativeURL);
  // A query value, percent-encoded ("&", "#", "+", blanks and every non-ASCII byte).
  static QString EncodeQueryValue(const QString& szValue);

  // Reads the answer of a script as text (one character of the Windows-1252 code page per
  // byte); true on a 2xx answer that was read completely.
  static bool GetStringFromInternet(int nTrelmServerID, const QString& szScriptRelativeURL,
                                    QString& szReadStr);
  // Downloads a file of the server's download script to szLocalFileName; true when a 2xx
  // answer of exactly nExpectedSize bytes (any size when it is below 0) was written.
  static bool GetFileFromInternet(int nTrelmServerID, const QString& szFileRelativeURL,
                                  const QString& szLocalFileName, qint64 nExpectedSize,
                                  const TProgress& pProgIndic);

  // The session of uploads.
  static std::unique_ptr<QNetworkAccessManager> StartInternetSession();
  // Sends a file to the server's receiving script with the target name szFileRelativeURL;
  // a connection closed by the server before it answered is tried again (at most 20
  // attempts in all); true only on status 200 after the whole file was sent.
  static bool SaveFileToInternet(QNetworkAccessManager* hSession, int nTrelmServerID,
                                 const QString& szFileRelativeURL, const QString& szLocalFileName,
                                 const TProgress& pProgIndic);

  // The structure version written into an embedded database: its resource read as text; more
  // than 200 bytes give an empty text; otherwise everything up to the last blank goes and the
  // text ends before its first carriage return. The central database is "Device_Database_Ref"
  // (else "Device_Database"), the company database "Company_Database_Ref" (else
  // "Company_Database_RO"); resources are looked up by name ignoring case.
  static QString GetCentralDbStructureVersionFromResource();
  static QString GetCompanyDbStructureVersionFromResource();
  static QString StructureVersionFromBytes(const QByteArray& bytes);

  // The transfer timeout in milliseconds (the time without any data before an exchange is
  // given up).
  static int TransferTimeout();
  static void SetTransferTimeout(int nMilliseconds);
};

#pragma once
// The online tests' download server and signing key.
//
// CTTestServer starts tls_server.py over https on 127.0.0.1 with a certificate made for the
// test (trusted by this process only), and points the servers 0 and 10 of the settings at it.
// CTTestKey is the build tree's test key pair: it signs builds, and InstallForTest makes the
// program's side trust it (the test updater has its public half built in).

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sodium.h>

#include <memory>

#include "base/Settings.h"
#include "online/TrelmConfig.h"
#include "online/UpdateKey.h"

namespace online_test {

class CTTestKey {
public:
  CTTestKey() {
    QFile der(QStringLiteral(TAMBER_TEST_UPDATE_KEY));
    const QByteArray bytes = der.open(QIODevice::ReadOnly) ? der.readAll() : QByteArray();
    // A PKCS#8 Ed25519 key ends with its 32-byte seed.
    if (sodium_init() < 0 || bytes.size() < 32) return;
    crypto_sign_seed_keypair(
        v_public.data(), v_secret,
        reinterpret_cast<const unsigned char*>(bytes.constData()) + bytes.size() - 32);
    v_ok = true;
  }
  bool Ok() const { return v_ok; }
  const BuildSignature::PublicKey& Public() const { return v_public; }
  void InstallForTest() const { CTUpdateKey::InstallForTest(&v_public); }

  QByteArray Sign(const QByteArray& data) const {
    QByteArray sig(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(data.constData()),
                         static_cast<unsigned long long>(data.size()), v_secret);
    return sig;
  }

private:
  bool v_ok = false;
  BuildSignature::PublicKey v_public{};
  unsigned char v_secret[crypto_sign_SECRETKEYBYTES] = {};
};

class CTTestServer {
public:
  // Starts the server; Port() is 0 when it did not come up.
  CTTestServer() {
    if (!v_dir.isValid()) return;
    QDir(v_dir.path()).mkpath(QStringLiteral("files"));
    const QString cert = v_dir.filePath(QStringLiteral("cert.pem"));
    const QString key = v_dir.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral(TAMBER_OPENSSL),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                   "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                   "-addext", "subjectAltName=IP:127.0.0.1"});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) return;
    // Only this process trusts the certificate.
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.addCaCertificates(QSslCertificate::fromPath(cert));
    QSslConfiguration::setDefaultConfiguration(conf);

    v_process.start(QStringLiteral(TAMBER_PYTHON3),
                    {QStringLiteral(TAMBER_TEST_SERVER), Root(), cert, key, "300"});
    if (!v_process.waitForStarted(10000)) return;
    while (v_process.waitForReadyRead(10000) || v_process.canReadLine()) {
      if (!v_process.canReadLine()) continue;
      const QByteArray line = v_process.readLine().trimmed();
      if (line.startsWith("PORT ")) {
        v_port = line.mid(5).toInt();
        break;
      }
    }
    PointServerAt(0, QStringLiteral("127.0.0.1"), v_port);
    PointServerAt(10, QStringLiteral("127.0.0.1"), v_port);
  }
  ~CTTestServer() {
    // Closing its input stops the server.
    v_process.closeWriteChannel();
    if (!v_process.waitForFinished(5000)) v_process.kill();
    v_process.waitForFinished(2000);
  }

  static void PointServerAt(int nServerID, const QString& szHost, int nPort) {
    const std::unique_ptr<QSettings> s = CTSettings::Open();
    s->beginGroup(CTTrelmConfig::SettingsGroup());
    s->setValue(QStringLiteral("Host%1").arg(nServerID), szHost);
    s->setValue(QStringLiteral("Port%1").arg(nServerID), nPort);
    s->sync();
  }

  int Port() const { return v_port; }
  QString Root() const { return v_dir.path(); }

  void Put(const QString& szRelative, const QByteArray& data) const {
    const QString path = Root() + QStringLiteral("/files/") + szRelative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
  }
  void PutVersions(const QByteArray& text) const {
    QFile f(Root() + QStringLiteral("/versions.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  }
  QByteArray File(const QString& szRelative) const {
    QFile f(Root() + QLatin1Char('/') + szRelative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The request lines the server saw since the last call.
  QStringList TakeRequests() const {
    const QString path = Root() + QStringLiteral("/requests.log");
    QFile f(path);
    QStringList lines;
    if (f.open(QIODevice::ReadOnly))
      lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    f.close();
    QFile::remove(path);
    return lines;
  }

private:
  QTemporaryDir v_dir;
  QProcess v_process;
  int v_port = 0;
};

}  // namespace online_test

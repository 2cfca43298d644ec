#pragma once

// Shared by the report tests: the documents whose RTF is kept as golden files (and opened
// in a word processor by the round-trip test), and small helpers.

#include "base/BaseMsg.h"
#include "report/DecorationDefinition.h"
#include "report/DocGraphic.h"
#include "report/DocTable.h"
#include "report/DocumentFile.h"
#include "report/RTFOutput.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QString>
#include <functional>
#include <vector>

namespace report_test {

inline QString DataDir() { return QStringLiteral(TAMBER_REPORT_TEST_DATA); }

// ezdxf's audit and what it reads back: "errors=<n>", the version and one line per text.
inline QString RunEzdxf(const QString& szFile, bool* pSkipped) {
  const QString python = QStringLiteral("/usr/bin/python3");
  QProcess probe;
  probe.start(python, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
  probe.waitForFinished(60000);
  *pSkipped = probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0;
  if (*pSkipped) return {};
  const QString script = QStringLiteral(
      "import sys\n"
      "from ezdxf import recover\n"
      "doc, auditor = recover.readfile(sys.argv[1])\n"
      "a = doc.audit()\n"
      "print('errors=%d' % (len(auditor.errors) + len(a.errors)))\n"
      "print('version=' + doc.dxfversion)\n"
      "for e in doc.modelspace().query('TEXT'):\n"
      "    print('text=' + e.dxf.text)\n");
  QProcess p;
  p.start(python, {QStringLiteral("-c"), script, szFile});
  p.waitForFinished(120000);
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// Converts an RTF file with the headless word processor into each format ("pdf", "odt") in
// the temporary folder, with a profile of its own there; false when a conversion did not end.
inline bool ConvertWithLibreOffice(const QString& szSoffice, const QTemporaryDir& dir,
                                   const QString& szRtf, const QStringList& formats) {
  for (const QString& format : formats) {
    QProcess proc;
    proc.start(
        szSoffice,
        {QStringLiteral("-env:UserInstallation=") +
             QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
         QStringLiteral("--headless"), QStringLiteral("--norestore"),
         QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), dir.path(), szRtf});
    if (!proc.waitForFinished(180000)) return false;
  }
  return true;
}

// The base messages the writers use, as the program's catalogue has them.
inline void RegisterBaseMessages() {
  TBaseMsg::AddObtainStringFunc(
      [](int nMsgNr, QString& szText) {
        if (nMsgNr == 1)
          szText = QStringLiteral("Page $1");
        else if (nMsgNr == 5)
          szText = QStringLiteral("Tamber Selection");
      },
      0, 34);
}

// A drawing without text (so its pixels do not depend on the fonts installed).
inline CTRecordedDrawing SampleDrawing(QSize size = QSize(120, 80)) {
  CTDrawingRecorder recorder(size);
  {
    QPainter painter(&recorder);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor(0, 128, 255));
    painter.drawRect(10, 10, size.width() / 2, size.height() / 2);
    painter.setPen(QPen(Qt::red, 1));
    painter.drawLine(0, size.height() - 1, size.width() - 1, 0);
  }
  return recorder.TakeDrawing();
}

inline QImage SampleImage() {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(QColor(200, 30, 30));
  for (int x = 0; x < 40; x += 4)
    for (int y = 0; y < 20; ++y) image.setPixelColor(x, y, Qt::white);
  return image;
}

struct GoldenDocument {
  const char* name;  // file name in the data folder, without ".rtf"
  std::function<void(QIODevice&)> write;
};

inline CTRTFOutput MakeWriter(QIODevice& device,
                              const CTDecorationDefinition* decorations = nullptr,
                              CTRTFPageSize size = {}) {
  return CTRTFOutput(&device, QStringLiteral("Tamber Selection"), decorations, size.paperW,
                     size.paperH, size.marginL, size.marginR, size.marginT, size.marginB);
}

std::vector<GoldenDocument> GoldenDocuments();

inline QByteArray WriteToBytes(const std::function<void(QIODevice&)>& write) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  write(buffer);
  return bytes;
}

inline QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace report_test

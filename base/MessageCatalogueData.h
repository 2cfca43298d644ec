#pragma once
// The program's message catalogues as data. Each catalogue holds the texts of one range of
// message numbers in a text resource (":/messages/<name>.txt"); registering it makes its
// range known to the numbered-message service. A catalogue answers from a source of
// translated texts when one is installed (the hidden catalogue forms of base/widgets, whose
// lists the form translation may have changed), otherwise from its resource.

#include <QString>
#include <QStringList>

#include <functional>

class CTMessageCatalogue {
public:
  // The items of a catalogue resource: each line "<number><tab><text>" sets the item of that
  // number (first number nFirstMsgNr, so the list runs up to the highest number given); empty
  // lines and lines starting with "#" are skipped; "\n", "\t" and "\\" in a text stand for a
  // line break, a tab and a backslash. An unreadable resource gives an empty list.
  static QStringList ReadCatalogue(const QString& szResource, int nFirstMsgNr);
  static QString UnescapeItem(const QString& szText);

  // Registers the catalogue of szResource for nFirstMsgNr..nLastMsgNr (nLastMsgNr below
  // nFirstMsgNr: up to the last number of the resource) with the message service; a range
  // already registered is left as it is.
  static void Register(const QString& szResource, int nFirstMsgNr, int nLastMsgNr = -1);
  // The source of translated texts of the catalogue that starts at nFirstMsgNr; an empty
  // function goes back to the resource.
  using TTextSource = std::function<QString(int nMsgNr)>;
  static void SetTextSource(int nFirstMsgNr, TTextSource pSource);
  // The text of a number of the catalogue that starts at nFirstMsgNr; empty outside it.
  static QString Text(int nFirstMsgNr, int nMsgNr);
};

// The resources and ranges of the program's catalogues (a range without a last number runs
// to the last number of its resource).
namespace MessageCatalogues {
inline const QString kDlgForm = QStringLiteral(":/messages/dlgform.txt");
inline constexpr int kDlgFormFirst = 0;
inline const QString kLogon = QStringLiteral(":/messages/logon.txt");
inline constexpr int kLogonFirst = 5000;
inline constexpr int kLogonLast = 5033;
inline const QString kTamMsg = QStringLiteral(":/messages/tammsg.txt");
inline constexpr int kTamMsgFirst = 10000;
inline constexpr int kTamMsgLast = 10545;
inline const QString kOCLMessages = QStringLiteral(":/messages/oclmessages.txt");
inline constexpr int kOCLMessagesFirst = 20000;
}  // namespace MessageCatalogues

// Registers every catalogue of the program in their order (the base messages with the
// object chooser's texts, the database layer's messages, the main catalogue, the field
// constraint messages), so that the numbers 0.., 5000.., 10000.. and 20000.. are available
// without any window. The window layer's hidden catalogue forms answer for them once created.
void RegisterMessageCatalogues();

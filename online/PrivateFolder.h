#pragma once
// Files the program downloads before it runs any of them live in a folder of their own:
// made new for every download (mkdtemp, mode 0700) under the user's cache folder, so that no
// other user can prepare or change a file in it, and removed with everything in it when the
// download fails.

#include <QString>

class CTPrivateFolder {
public:
  // A new private folder under the user's cache folder; empty when none could be made.
  static QString Create();
  // Removes the folder with its files (nothing when szFolder is empty).
  static void Remove(const QString& szFolder);
  // Creates szPath for writing only when no file or link of that name exists (the
  // descriptor, -1 on failure; mode 0600, never following a link).
  static int CreateExclusive(const QString& szPath);
};

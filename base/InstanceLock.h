#pragma once

#include <QString>

// A lock file in the user's runtime folder that tells running copies of the program from an
// uninstalling one. Every normal copy holds it shared, so several run side by side; the
// uninstalling copy needs it exclusively and therefore fails while any other copy runs.
// The lock is an advisory flock(2) on the file; the file itself is never removed (removing
// a lock file while another process waits on it would split the lock in two).
class CTInstanceLock {
public:
  enum class Mode { Shared, Exclusive };

  explicit CTInstanceLock(QString path);
  ~CTInstanceLock();
  CTInstanceLock(const CTInstanceLock&) = delete;
  CTInstanceLock& operator=(const CTInstanceLock&) = delete;

  // The lock file for a name: $XDG_RUNTIME_DIR/<name>.lock, or <temp>/<name>-<uid>.lock
  // when there is no runtime folder.
  static QString DefaultPath(const QString& name);

  // Takes the lock without waiting; false when another holder keeps it from being taken
  // (or the file cannot be opened). Calling it again changes the mode of a held lock.
  bool TryLock(Mode mode);
  void Unlock();

  bool IsLocked() const { return m_fd >= 0 && m_locked; }
  Mode LockMode() const { return m_mode; }
  const QString& Path() const { return m_path; }
  // errno of the last failed attempt (EWOULDBLOCK when another holder is in the way).
  int LastError() const { return m_lastError; }

private:
  QString m_path;
  int m_fd = -1;
  bool m_locked = false;
  Mode m_mode = Mode::Shared;
  int m_lastError = 0;
};

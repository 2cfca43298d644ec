/*
 * Holds the two process-wide sink pointers and hands every report of the database to the sink
 * installed at that moment. A null pointer means the built-in fallback, so Sink() and
 * ProgressSink() answer something that can be called without a test. The sinks are not owned here:
 * whoever installs one must keep it alive until it has been replaced.
 */
#include "db/DbMessages.h"

#include <atomic>

IDbMessageSink::~IDbMessageSink() = default;
IDbProgressSink::~IDbProgressSink() = default;

void CTRecordingDbMessageSink::Record(Kind k, int nMsg, const QStringList& params) {
  // The oldest entry goes before the new one is added, so a pointer taken from Last() holds only
  // until the next message.
  if (m_entries.size() >= 100) m_entries.erase(m_entries.begin());
  m_entries.push_back({k, nMsg, params});
}
void CTRecordingDbMessageSink::Error(int nMsg, const QStringList& params) {
  Record(kError, nMsg, params);
}
void CTRecordingDbMessageSink::Warning(int nMsg, const QStringList& params) {
  Record(kWarning, nMsg, params);
}
void CTRecordingDbMessageSink::Hint(int nMsg, const QStringList& params) {
  Record(kHint, nMsg, params);
}
bool CTRecordingDbMessageSink::Question(int nMsg, const QStringList& params) {
  Record(kQuestion, nMsg, params);
  return m_answer;
}
QString CTRecordingDbMessageSink::Text(int, const QStringList&) { return QString(); }

namespace {
class LTNullProgressSink : public IDbProgressSink {
public:
  void Begin(const QString&, int, int) override {}
  void Step() override {}
  void End() override {}
  void ShowWaitCursor() override {}
  void RestoreCursor() override {}
};

std::atomic<IDbMessageSink*> g_sink{nullptr};
std::atomic<IDbProgressSink*> g_progress{nullptr};
}  // namespace

CTRecordingDbMessageSink& CTDbMessages::DefaultSink() {
  static CTRecordingDbMessageSink sink;
  return sink;
}

IDbMessageSink* CTDbMessages::SetSink(IDbMessageSink* pSink) {
  IDbMessageSink* prev = g_sink.exchange(pSink);
  return prev ? prev : &DefaultSink();
}

IDbMessageSink* CTDbMessages::Sink() {
  IDbMessageSink* s = g_sink.load();
  return s ? s : &DefaultSink();
}

// Unlike SetSink, this can answer nullptr, which can be passed back later to restore the silent
// fallback.
IDbProgressSink* CTDbMessages::SetProgressSink(IDbProgressSink* pSink) {
  return g_progress.exchange(pSink);
}

IDbProgressSink* CTDbMessages::ProgressSink() {
  static LTNullProgressSink nullSink;
  IDbProgressSink* s = g_progress.load();
  return s ? s : &nullSink;
}

#pragma once
// What every export shares: the progress it reports and the Cancel it obeys, and files written
// under a temporary name beside their final one, renamed only when the whole export succeeded,
// so that a cancelled or failed export leaves no half file and keeps an older file of that name.

#include <QString>
#include <QStringList>
#include <atomic>

// Progress and cancel between an export running off the screen's thread and its progress dialog.
class TExportProgress {
public:
  // Sets the work done out of the total; raises EExportCancelled when Cancel was pressed.
  void Step(qint64 done, qint64 total);
  void Cancel() { m_cancelled = true; }
  bool Cancelled() const { return m_cancelled; }
  int Percent() const { return m_percent; }
private:
  std::atomic<bool> m_cancelled{false};
  std::atomic<int> m_percent{0};
};

// Raised inside an export when the user cancelled it; the export's files are removed.
struct EExportCancelled {};

// The temporary files of one export. Temp(name) gives the name to write instead of name; Commit
// renames every one to its final name; the destructor removes those not committed.
class TStagedFiles {
public:
  TStagedFiles() = default;
  TStagedFiles(const TStagedFiles &) = delete;
  TStagedFiles &operator=(const TStagedFiles &) = delete;
  ~TStagedFiles();
  // Creates the temporary file (empty) so that a folder that cannot be written is found before
  // any work is done; raises EOvError saying why in Indonesian.
  QString Temp(const QString &finalName);
  // Raises EOvError when a file cannot take its final name.
  void Commit();
private:
  QStringList m_final, m_temp;
};

// "File tidak bisa ditulis: NAME (reason)" with the reason of the last system error in Indonesian.
QString CannotWriteMessage(const QString &fileName, int error);

#pragma once
// The base of the return entry windows (a sales return, a purchase return): the document returned
// from, chosen through its search while the return is new and fixed once it is stored; the
// employee and the warehouse; the lines it may send back with the memo under them; and the checks
// before a save. It binds to a TReturnDoc; the descendant lays out and binds its header.

#include "framework/EntryForm.h"

#include <functional>

class QBoxLayout;
class QPlainTextEdit;
class TReturnDoc;

class TfrmReturnEntry : public TfrmEntry {
  Q_OBJECT
public:
  using TfrmEntry::TfrmEntry;

  THeaderField edtKaryawan, edtGudangRetur;
  QPlainTextEdit *edtMemo = nullptr;

protected:
  // The window edits this return (owned by the descendant), and parent is the field of the
  // document it returns from; called once by the descendant's constructor.
  void BindReturn(TReturnDoc &document, THeaderField &parent);
  // The parent's search button: search (from the field's text) gives the chosen number, empty when
  // cancelled; take sets it into the document and the header and shows the lines. Another document than the current
  // one empties the lines, so when they hold what the user typed the user is asked first
  // (parentCaption names the field in the question).
  void OnParentSearch(const QString &parentCaption, std::function<QString(const QString &keyword)> search,
                      std::function<void(const QString &number)> take);
  // Fills the window from a stored return (load: the document's Load); its parent stays, so the
  // parent's search is hidden.
  void ShowStoredReturn(const std::function<void()> &load);
  // "Memo" and its edit under the lines.
  void AddMemo(QBoxLayout *body);
  // Before a save: the parent (parentCaption), "Karyawan", the warehouse (gudangCaption), and a
  // line that returns a quantity.
  void CheckReturnHeader(const QString &parentCaption, const QString &gudangCaption);

private:
  TReturnDoc *m_return = nullptr;
  THeaderField *m_parent = nullptr;
};

#pragma once
// The list window with an editing panel at its right: the current row in controls that are
// read-only while browsing and editable (cream) while a row is added or changed. The panel's
// Simpan and Batal post or cancel the edit; the list query writes the row itself, by primary key,
// with only the columns that changed, and reads the list again so that the row shows what the
// database stored (defaults, new id, joined names).
//
// A descendant describes its panel instead of wiring it: AddField per control in screen order,
// AddRequired per required caption (checked in the order added), SetReferences for the tables
// that use its rows without a foreign key, and a search button where a field is chosen from
// another list.

#include "documents/KindLists.h"
#include "framework/DataForm.h"

#include <QHash>
#include <QStringList>
#include <QVector>
#include <functional>

class QComboBox;
class QDateEdit;
class QFormLayout;
class QToolButton;

// The kinds of panel controls and how each holds its column's value.
enum class NDetailControl {
  dcEdit,      // one-line text
  dcMemo,      // several lines of text; Enter moves on instead of breaking the line
  dcNumber,    // a number with thousands separators
  dcPickList,  // one of the given items, nothing typed
  dcCombo,     // one of the given items or typed text
  dcCheckBox,  // a flag: 1 checked, 0 not; the label is the box's caption
};

// The editing colour of enabled input controls (cream).
extern const QColor EditingColor;

// Read-only and colours of the input controls inside container for browsing or editing: edits,
// memos and number edits are read-only while browsing and cream while editing (a disabled
// display-only control keeps its look); combo boxes and check boxes and the search buttons beside
// fields are usable only while editing.
void SetEditMode(QWidget *container, bool editing);

class TfrmDataDtl : public TfrmData {
  Q_OBJECT
public:
  explicit TfrmDataDtl(QObject *owner = nullptr, QWidget *parent = nullptr);
  ~TfrmDataDtl() override;

  // Whether the panel shows while browsing; it always shows while a row is edited.
  bool DetailVisible = true;
  void SetDetailVisible(bool value);

  // Caption of the window and the picture of the main window's action (when there is one).
  void SetTitleOf(const QString &caption, const QString &actionName);
  // What every master list sets up first: title, rights on its menu, its list report (a template
  // of the report folder) and its SQL.
  void SetMaster(const QString &caption, const QString &actionName, int idMenu, const QString &templateName,
                 const QString &alias, const QString &sql);

  // A labelled control on column field, below the ones added before; returns the control
  // (QLineEdit, QPlainTextEdit, TNumberEdit, QComboBox or QCheckBox), named name.
  QWidget *AddField(const QString &name, const QString &field, const QString &label,
                    NDetailControl kind = NDetailControl::dcEdit, const QStringList &items = {});
  // A control that only shows its column (disabled, never written).
  QWidget *AddDisplayField(const QString &name, const QString &field, const QString &label);
  // A pick list on a key column that shows another column of the rows of sql (read when added and
  // by RefreshLookup): the key of the row chosen is written to field.
  QComboBox *AddLookupField(const QString &name, const QString &field, const QString &label, const QString &sql,
                            const QString &keyField, const QString &displayField);
  // Reads the rows of a lookup field again.
  void RefreshLookup(QComboBox *combo);
  // A control of the descendant's own below the ones added before, bound to no column.
  QWidget *AddControl(const QString &label, QWidget *control);
  // Shows or hides a control of the panel together with its label.
  void SetFieldVisible(QWidget *control, bool visible);
  // A search button beside control; usable only while editing. The handler runs guarded.
  QToolButton *AddSearchButton(QWidget *control, const QString &name, std::function<void()> handler);
  // Checked before each save in the order added: an empty (trimmed) text refuses the save with
  // caption + " harus diisi" and the focus on the control.
  void AddRequired(QWidget *control, const QString &caption);
  // The control that gets the focus when adding or changing starts (default: the first field).
  void SetFocusField(QWidget *control) { m_focusField = control; }
  // Rows of these tables refer to the list's rows by keyField; a row still referred to is not
  // deleted ("Data tidak dapat dihapus karena sudah digunakan dalam proses"). A master named by
  // documents adds the kinds' columns (KindColumns).
  using TReference = TTableColumn;
  void SetReferences(const QString &keyField, const QVector<TReference> &references);
  const QVector<TReference> &References() const { return m_references; }
  // The delete used instead of deleting the current row (when set).
  std::function<void()> _OnDelete;

  // Date edits: each gets a date picker that replaces it while editing; a date field still empty
  // at the save gets the date its picker shows.
  void AddDatePickers(const QVector<QLineEdit *> &edits);

  // Writes a value into the edited row (starting an edit when browsing) and shows it.
  void SetFieldValue(const QString &field, const QVariant &value);

  void _InsertExecute() override;
  void _EditExecute() override;
  void _DeleteExecute() override;
  // Simpan: the checks, then the write; a database error leaves the row in edit state.
  virtual void PostEdit();
  virtual void CancelEdit();

protected:
  // Saving and cancelling an edit; tests find them by their object names.
  QAction *_Post;
  QAction *_CancelEdit;
  // The editing panel; tests find its parts by their object names.
  TPanel *pnlDetail;
  TPanel *pnlDtl;
  TPanel *pnlPostCancel;
  QToolButton *btnPost;
  QToolButton *btnCancel;

  // Before the write: empty date fields from their pickers, then the required fields.
  virtual void qryDaftarBeforePost();
  void dsDaftarStateChange() override;
  void dsDaftarDataChange() override;
  void FocusFirstField() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // The date edits and their pickers (named "dtp" and the edit's name without "edt"), index by index.
  QVector<QLineEdit *> DateEdits;
  QVector<QDateEdit *> DatePickers;
  struct TBinding {
    QWidget *control;
    QString field;
    NDetailControl kind;
  };
  struct TLookup {
    QString sql, keyField, displayField;
  };
  QWidget *addRow(const QString &label, QWidget *control);
  void bind(QWidget *control, const QString &field, NDetailControl kind);
  void writeControl(const TBinding &b);
  void loadControls();
  bool editing() const;
  // The characters the list's text column field holds (0: not a text column, not in the list).
  qint64 columnChars(const QString &field) const;
  // Text boxes take no more characters than their columns hold.
  void limitTextLengths();
  void refuseIfReferenced();
  void layoutPostCancel();

  QFormLayout *m_form;
  QVector<TBinding> m_bindings;
  QHash<QComboBox *, TLookup> m_lookups;
  QVector<QPair<QWidget *, QString>> m_required;
  QWidget *m_focusField = nullptr;
  QString m_keyField;
  QVector<TReference> m_references;
  bool m_loading = false;
  bool m_wasEditing = false;
};

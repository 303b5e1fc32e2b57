#include "framework/ReturnEntryForm.h"

#include "documents/ReturnDocument.h"
#include "framework/Panel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

void TfrmReturnEntry::BindReturn(TReturnDoc &document, THeaderField &parent) {
  BindDocument(document);
  m_return = &document;
  m_parent = &parent;
}

void TfrmReturnEntry::OnParentSearch(const QString &parentCaption, std::function<QString(const QString &)> search,
                                     std::function<void(const QString &)> take) {
  OnClick(*m_parent, [this, parentCaption, search = std::move(search), take = std::move(take)] {
    const QString number = search(m_parent->edit->text());
    if (number.isEmpty()) return;
    if (number != m_parent->edit->text() && m_return->HasEnteredLines() &&
        !Confirm("Data detail akan dikosongkan jika " + parentCaption + " berubah. Lanjutkan?"))
      return;
    take(number);
  });
}

void TfrmReturnEntry::ShowStoredReturn(const std::function<void()> &load) {
  m_parent->button->hide();
  ShowDocument(load);
}

void TfrmReturnEntry::AddMemo(QBoxLayout *body) {
  auto *lblMemo = new QLabel("Memo", pnlTrans);
  body->addWidget(lblMemo);
  edtMemo = new QPlainTextEdit(pnlTrans);
  edtMemo->setObjectName("edtMemo");
  lblMemo->setBuddy(edtMemo);
  edtMemo->setFixedHeight(60);
  body->addWidget(edtMemo);
}

void TfrmReturnEntry::CheckReturnHeader(const QString &parentCaption, const QString &gudangCaption) {
  CheckRequired(*m_parent, parentCaption);
  CheckRequired(edtKaryawan, "Karyawan");
  CheckRequired(edtGudangRetur, gudangCaption);
  RequireLines(m_return->HasLines(), "Detail barang yang diretur harus diisi");
}

// Choosing another document to return from: the lines of the old one go (the user is asked first
// when they hold what was typed, and keeps them by saying no), and the return is saved against the
// new one with only its items. The same document chosen again keeps the lines.
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "framework/DBGrid.h"
#include "framework/EntryForm.h"
#include "purchasing/ReturBeliUnit.h"
#include "sales/ReturJualUnit.h"
#include "tests/documents/ShopFixture.h"
#include "tests/support/EntryWindowParts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <functional>

namespace {

struct TReturnCase {
  const char *window;
  std::function<TfrmEntry *()> create;
  QString button, edit, field;  // the parent's search button and edit, its key in the lookup
  QString first, second;        // two posted documents, of item A and of item B
  bool listsItems;              // the return lists the parent's items itself (else they are typed)
  QString question;
  const char *table, *parentColumn, *detailTable, *numberColumn;
};

template <typename TForm>
TfrmEntry *open() {
  auto *form = new TForm;
  form->ResetTransaksi();
  form->show();
  return form;
}

// The quantity typed for the item, typing its code first when the return does not list it.
void returnItem(TfrmEntry &f, bool listed, const QString &kode, const QString &qty) {
  if (!listed) TypeInCell(f, RowOf(f, ""), "kodebarang", kode);
  TypeInCell(f, RowOf(f, kode), "qty", qty);
}

}  // namespace

class ReturnParent : public ShopFixture {};

TEST_F(ReturnParent, AnotherDocumentEmptiesTheLinesAfterAskingAndTheReturnIsSavedAgainstIt) {
  const TReturnCase cases[] = {
    {"purchase return", open<TfrmReturBeli>, "btnCariNoFaktur", "edtNoFaktur", "nofaktur", "BL9000001", "BL9000002",
     false, "Data detail akan dikosongkan jika No. Faktur Beli berubah. Lanjutkan?", "returbeli", "nofaktur",
     "returbeli_detail", "noreturbeli"},
    {"sales return", open<TfrmReturJual>, "btnCariNoNota", "edtNoNota", "nonota", "JL9000001", "JL9000002", true,
     "Data detail akan dikosongkan jika No. Nota Jual berubah. Lanjutkan?", "returjual", "nonota",
     "returjual_detail", "noreturjual"},
  };
  for (const TReturnCase &c : cases) {
    SCOPED_TRACE(c.window);
    QPointer<TfrmEntry> f(c.create());
    auto *parent = Child<QLineEdit>(f, c.edit);
    PickInLookup(c.field, c.first, true);
    ClickButton(f, c.button);
    ASSERT_EQ(parent->text(), c.first);
    returnItem(*f, c.listsItems, "A", "2");
    ASSERT_EQ(Lines(*f)->Value(RowOf(*f, "A"), "qty").toDouble(), 2);

    // The same document again: nothing to ask, nothing lost.
    messages->clear();
    PickInLookup(c.field, c.first);
    ClickButton(f, c.button);
    EXPECT_TRUE(messages->messages.empty()) << messages->last().toStdString();
    EXPECT_EQ(Lines(*f)->Value(RowOf(*f, "A"), "qty").toDouble(), 2);

    // Another one, and the user keeps the lines.
    messages->answers = {false};
    PickInLookup(c.field, c.second);
    ClickButton(f, c.button);
    EXPECT_EQ(messages->last(), c.question);
    EXPECT_EQ(parent->text(), c.first);
    EXPECT_EQ(Lines(*f)->Value(RowOf(*f, "A"), "qty").toDouble(), 2);

    // Another one, and the user lets them go: only the new document's items remain.
    messages->answers = {true};
    PickInLookup(c.field, c.second, true);
    ClickButton(f, c.button);
    EXPECT_EQ(messages->last(), c.question);
    EXPECT_EQ(parent->text(), c.second);
    EXPECT_EQ(RowOf(*f, "A"), -1);
    returnItem(*f, c.listsItems, "B", "1");
    PickInLookup("idkaryawan", 1);
    ClickButton(f, "btnCariKaryawan");
    if (f->findChild<QAbstractButton *>("btnCariGudangRetur")) {  // the sales return's own warehouse
      PickInLookup("idgudang", 1);
      ClickButton(f, "btnCariGudangRetur");
    }
    messages->clear();
    ClickButton(f, "btnSimpan");
    EXPECT_EQ(messages->last(), "Data telah disimpan.");
    if (f) f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(GetSQLValue(QString("select group_concat(") + c.parentColumn + ") from " + c.table).toString(), c.second);
    EXPECT_EQ(GetSQLValue(QString("select group_concat(concat(kodebarang, ' ', round(qty))) from ") + c.detailTable)
                  .toString(), "B 1");
  }
}

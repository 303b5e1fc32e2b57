/*
 * Builds the label printing dialog and turns its choices into rendered label sheets. The
 * constructor lists the report folder's label templates by title and offers three ways to count
 * labels, a price level and a start position; its buttons run their work through RunGuarded.
 * Document reads the current choices, gets the rows from LabelRows and the pages from
 * RenderLabelSheet. preview, print and LabelCount all go through Document, so each call rebuilds
 * the rows and loads the template again from its file. templateChanged keeps the start spinner's
 * range in step with the chosen template, and runs again after designing.
 */
#include "master/CetakLabelUnit.h"

#include "data/OvFunctions.h"
#include "framework/BaseForm.h"
#include "ui/OvMessages.h"
#include "framework/OvReports.h"
#include "reportengine/ReportDesigner.h"
#include "reportengine/ReportOutput.h"
#include "reportengine/ReportPreview.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmCetakLabel::TfrmCetakLabel(QList<TLabelItem> items, bool withQuantity, QWidget *parent)
  : QDialog(parent), m_items(std::move(items)) {
  setObjectName("frmCetakLabel");
  setWindowTitle("Cetak Label");
  lblProduk = new QLabel(QString("%1 produk dipilih").arg(m_items.size()));
  lblProduk->setObjectName("lblProduk");
  cmbLabel = new QComboBox;
  cmbLabel->setObjectName("cmbLabel");
  // Each entry shows a title and keeps the template's full path as its item data, which
  // currentTemplate loads from.
  for (const QString &file : LabelTemplates()) {
    // The file name without extension is the fallback title, kept when the template cannot be
    // loaded.
    QString title = QFileInfo(file).completeBaseName();
    try {
      title = LoadReportTemplate(file).title;
    } catch (const EOvError &) {
      // Listed by its file name: choosing it shows why it cannot be read.
    }
    cmbLabel->addItem(title, file);
  }
  auto radio = [this](const char *name, const QString &text) {
    auto *r = new QRadioButton(text, this);
    r->setObjectName(name);
    return r;
  };
  rbSalinan = radio("rbSalinan", "Jumlah label per produk");
  rbStok = radio("rbStok", "Sesuai stok");
  rbDiterima = radio("rbDiterima", "Sesuai jumlah diterima (satuan dasar)");
  // The received-quantity mode is offered, and then preselected, only when the items carry
  // quantities; otherwise copies per item is the default.
  rbDiterima->setVisible(withQuantity);
  (withQuantity ? rbDiterima : rbSalinan)->setChecked(true);
  // The group keeps the three modes exclusive, although they sit in different rows of the form.
  auto *group = new QButtonGroup(this);
  for (QRadioButton *r : {rbSalinan, rbStok, rbDiterima}) group->addButton(r);
  spnSalinan = new QSpinBox;
  spnSalinan->setObjectName("spnSalinan");
  spnSalinan->setRange(1, 999);
  spnLevelHarga = new QSpinBox;
  spnLevelHarga->setObjectName("spnLevelHarga");
  spnLevelHarga->setRange(1, 16);
  spnMulai = new QSpinBox;
  spnMulai->setObjectName("spnMulai");
  // The start position stays at 1 until templateChanged sets its range from the template's labels
  // per sheet.
  spnMulai->setRange(1, 1);

  auto *copies = new QHBoxLayout;
  copies->addWidget(rbSalinan);
  copies->addWidget(spnSalinan);
  copies->addStretch();
  auto *form = new QFormLayout;
  form->addRow("Produk", lblProduk);
  form->addRow("Jenis label", cmbLabel);
  form->addRow("Jumlah", copies);
  form->addRow(QString(), rbStok);
  form->addRow(QString(), rbDiterima);
  form->addRow("Level harga", spnLevelHarga);
  form->addRow("Mulai dari label ke", spnMulai);

  auto button = [this](const char *name, const QString &text) {
    auto *b = new QPushButton(text, this);
    b->setObjectName(name);
    // No button is an auto-default, so Enter triggers only Pratinjau, made the default below.
    b->setAutoDefault(false);
    return b;
  };
  btnPratinjau = button("btnPratinjau", "Pratinjau");
  btnCetak = button("btnCetak", "Cetak");
  btnDesain = button("btnDesain", "Desain");
  btnTutup = button("btnTutup", "Tutup");
  btnPratinjau->setDefault(true);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(btnDesain);
  buttons->addStretch();
  for (QPushButton *b : {btnPratinjau, btnCetak, btnTutup}) buttons->addWidget(b);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addStretch();
  layout->addLayout(buttons);

  // Document and currentTemplate report problems by raising errors, so each action is wrapped in
  // RunGuarded.
  connect(btnPratinjau, &QPushButton::clicked, this, [this] { RunGuarded([this] { preview(); }); });
  connect(btnCetak, &QPushButton::clicked, this, [this] { RunGuarded([this] { print(); }); });
  connect(btnDesain, &QPushButton::clicked, this, [this] { RunGuarded([this] { design(); }); });
  connect(btnTutup, &QPushButton::clicked, this, &QDialog::reject);
  // Each time rbSalinan toggles, the copies spinner is enabled or disabled with its new checked
  // state.
  connect(rbSalinan, &QRadioButton::toggled, spnSalinan, &QWidget::setEnabled);
  connect(cmbLabel, &QComboBox::currentIndexChanged, this, [this] { templateChanged(); });
  // The connection was made after the combo was filled, so the first template's start range is set
  // by calling this directly.
  templateChanged();
  resize(460, sizeHint().height());
}

// Raises when the folder had no label templates. Otherwise the chosen file is loaded again on
// every call, so edits to it or read errors show up at once.
TReportTemplate TfrmCetakLabel::currentTemplate() const {
  if (cmbLabel->currentIndex() < 0) RaiseError("Tidak ada template label (Label*.fr3) di folder report");
  return LoadReportTemplate(cmbLabel->currentData().toString());
}

void TfrmCetakLabel::templateChanged() {
  // A missing or unreadable template counts as 0 labels per sheet.
  int perSheet = 0;
  try {
    if (cmbLabel->currentIndex() >= 0) perSheet = currentTemplate().labels.perSheet();
  } catch (const EOvError &) {
  }
  // A roll has no half-used sheet.
  spnMulai->setRange(1, std::max(1, perSheet));
  spnMulai->setEnabled(perSheet > 1);
}

TReportDocument TfrmCetakLabel::Document() const {
  // Stock is tested before received quantity, and copies is the fallback; only one of the three
  // can be checked.
  const NLabelCount count = rbStok->isChecked()      ? NLabelCount::lcStock
                          : rbDiterima->isChecked() ? NLabelCount::lcQuantity
                                                    : NLabelCount::lcCopies;
  const auto rows = LabelRows(m_items, count, spnSalinan->value(), spnLevelHarga->value());
  // No rows at all, for example when every item's stock or quantity is 0 or no item was found,
  // raises instead of producing an empty document.
  if (rows->rowCount() == 0) RaiseError("Tidak ada label untuk dicetak (stok atau jumlahnya 0)");
  return RenderLabelSheet(currentTemplate(), *rows, spnMulai->value());
}

// Renders the whole document and counts the barcode objects on all its pages; the comparison adds
// 1 per barcode. A template with no barcode counts 0, and one with two barcodes per label counts
// each label twice.
int TfrmCetakLabel::LabelCount() const {
  const TReportDocument doc = Document();
  int labels = 0;
  for (const TRenderedPage &page : doc.pages)
    for (const TRenderedItem &item : page.items) labels += item.kind == NReportObjectKind::okBarcode;
  return labels;
}

void TfrmCetakLabel::preview() {
  // Rendering first means an error stops the action before the preview opens; the template is
  // loaded again for its title and printer.
  TReportDocument doc = Document();
  const TReportTemplate tpl = currentTemplate();
  ExecPreviewDialog(this, [&](TReportPreview *p) {
    p->Title = "Label " + tpl.title;
    // The template is captured by value, so printing from the preview uses the printer of the
    // template as it was loaded here.
    p->OnPrint = [tpl](const TReportDocument &d) { PrintReportDocument(d, ReportPrinterName(tpl.page.printer), "Label"); };
    p->SetDocument(std::move(doc));
  }, QSize(900, 700));
}

// Prints directly, without a preview; the template is loaded here for its printer and again inside
// Document.
void TfrmCetakLabel::print() {
  const TReportTemplate tpl = currentTemplate();
  PrintReportDocument(Document(), ReportPrinterName(tpl.page.printer), "Label");
}

void TfrmCetakLabel::design() {
  // The designer's sample has one label per item, whatever count mode is chosen, at the chosen
  // price level.
  const auto rows = LabelRows(m_items, NLabelCount::lcCopies, 1, spnLevelHarga->value());
  // The render callback captures rows by reference, which holds because the designer runs modally
  // and ends within this method.
  TfrmReportDesigner designer(currentTemplate(),
                              [&](const TReportTemplate &t) { return RenderLabelSheet(t, *rows, spnMulai->value()); }, this);
  // The insertable fields are LabelRows' columns as seen through the Label dataset, plus
  // NamaPerusahaan.
  designer.SetInsertables({"Label.\"kode\"", "Label.\"kodebarang\"", "Label.\"nama\"", "Label.\"harga\"",
                           "Label.\"satuan\"", "NamaPerusahaan"});
  designer.exec();
  // The template may have been saved with another layout, so the start range is worked out again.
  templateChanged();
}

void ShowCetakLabel(const QList<TLabelItem> &items, bool withQuantity, QWidget *parent) {
  if (items.isEmpty()) return;
  // The dialog lives on the stack, and exec blocks until the user closes it.
  TfrmCetakLabel dialog(items, withQuantity, parent);
  dialog.exec();
}

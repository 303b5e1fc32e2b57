/*
 * Edits a report template in a dialog with three parts: a canvas that draws each band and its
 * objects to scale, a properties panel, and a live preview. The template in m_tpl is the only
 * state. Canvas items keep just a band index and an object index and read the template through
 * them, so the scene is rebuilt after every change. Panel edits reach the template through
 * applyPanel, and canvas drags reach it through objectMoved; both then call touched, which marks
 * the template modified and schedules a delayed render through the supplied renderer. While the
 * scene or the panel is being filled by code, m_loading makes Select and applyPanel ignore the
 * signals that filling causes.
 */
#include "reportengine/ReportDesigner.h"

#include "data/AppPaths.h"
#include "data/OvFunctions.h"
#include "ui/OvMessages.h"
#include "reportengine/ReportBarcode.h"
#include "reportengine/ReportPreview.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QStyleOptionGraphicsItem>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Template sizes are in millimetres; multiplying by S gives scene pixels, and dividing by S
// converts back.
constexpr double S = TfrmReportDesigner::Scale;
constexpr double Snap = 0.5;          // mm
constexpr double HandleSize = 7;      // px
constexpr double CaptionHeight = 17;  // px
constexpr double BandGap = 5;         // px

// Rounds a pixel value to the nearest 0.5 mm and returns it in pixels; a point at 3.3 mm becomes
// 3.5 mm.
double snap(double px) { return std::round(px / S / Snap) * Snap * S; }
// Converts pixels to millimetres rounded to three decimals, so 12.34567 mm is stored as 12.346.
double toMm(double px) { return std::round(px / S * 1000) / 1000; }
QRectF toMm(const QPointF &pos, const QSizeF &size) {
  return QRectF(toMm(pos.x()), toMm(pos.y()), toMm(size.width()), toMm(size.height()));
}

// Each name must stay at the same index as its alignment in the table next to it. loadPanel and
// applyPanel translate between combo index and alignment by that position.
const char *const AlignNames[] = {"Kiri", "Tengah", "Kanan", "Rata kiri-kanan"};
const Qt::Alignment HAligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
const char *const VAlignNames[] = {"Atas", "Tengah", "Bawah"};
const Qt::Alignment VAligns[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};

}  // namespace

// One template object on the canvas: drawn to scale, moved by dragging, sized by its corner handle.
class TDesignObjectItem : public QGraphicsItem {
public:
  // The band and object indices stay valid only until the template's band or object lists change.
  // rebuildScene therefore recreates every item after such a change.
  TDesignObjectItem(TfrmReportDesigner *owner, int band, int object, QGraphicsItem *parent)
    : QGraphicsItem(parent), m_owner(owner), m_band(band), m_object(object) {
    const TReportObject &o = model();
    setPos(o.rect.x() * S, o.rect.y() * S);
    m_size = QSizeF(o.rect.width() * S, o.rect.height() * S);
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setToolTip(ObjectKindName(o.kind) + (o.text.isEmpty() ? QString() : ": " + o.text));
  }
  int band() const { return m_band; }
  int object() const { return m_object; }

  // The size is normalized because a line can have zero width or height. The extra margin covers
  // the pen on the top and left, and the resize handle that reaches past the bottom-right corner.
  QRectF boundingRect() const override {
    return QRectF(QPointF(0, 0), m_size).normalized().adjusted(-4, -4, HandleSize, HandleSize);
  }

  void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override {
    const TReportObject &o = model();
    QRectF r(QPointF(0, 0), m_size);
    p->setRenderHint(QPainter::Antialiasing);
    QPen pen(o.color);
    // Keeps every outline at least one pixel wide, however thin the line width in millimetres.
    pen.setWidthF(std::max(1.0, o.lineWidth * S));
    switch (o.kind) {
      case NReportObjectKind::okLine:
        p->setPen(pen);
        p->drawLine(r.topLeft(), r.bottomRight());
        break;
      case NReportObjectKind::okBox:
        // A box with line width 0 is drawn without an outline, only its fill.
        p->setPen(o.lineWidth > 0 ? pen : QPen(Qt::NoPen));
        p->setBrush(o.fill.isValid() ? QBrush(o.fill) : Qt::NoBrush);
        p->drawRect(r);
        break;
      case NReportObjectKind::okPicture:
        p->fillRect(r, QColor("#eef3e6"));
        p->setPen(QColor("#6b8e23"));
        // Pictures appear only as a placeholder labelled with their source. The first five
        // characters of a "file:" source are dropped so that just the file name shows.
        p->drawText(r, Qt::AlignCenter | Qt::TextWordWrap, o.source == "logo" ? "[logo]" : o.source.mid(5));
        break;
      case NReportObjectKind::okBarcode:
        // Text holding a bracketed expression has no value until print time, so a fixed sample
        // code is drawn in its place.
        PaintBarcode(*p, r, o.text.contains('[') ? QString("8991234567891") : o.text, o.format);
        break;
      case NReportObjectKind::okCheckBox: {
        // The check box is drawn as a square on the shorter side, centred in the rectangle.
        double side = std::min(r.width(), r.height());
        p->setPen(pen);
        p->drawRect(QRectF(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side));
        break;
      }
      case NReportObjectKind::okText: {
        if (o.fill.isValid()) p->fillRect(r, o.fill);
        QFont f(o.fontFamily);
        // Converts points to millimetres (25.4 mm per 72 pt), then to pixels. For example, 10 pt
        // is about 3.53 mm before scaling, with at least one pixel.
        f.setPixelSize(std::max(1, int(o.fontSize * 25.4 / 72 * S)));
        f.setBold(o.bold);
        f.setItalic(o.italic);
        f.setUnderline(o.underline);
        p->setFont(f);
        p->setPen(o.color);
        p->save();
        // The clip keeps text that overflows from spilling into the neighbouring objects on the
        // canvas.
        p->setClipRect(r);
        p->drawText(r.adjusted(2, 0, -2, 0), int(o.align) | (o.wordWrap ? Qt::TextWordWrap : 0), o.text);
        p->restore();
        // Each of the letters l, t, r and b in the border string draws one side.
        if (!o.borders.isEmpty()) {
          p->setPen(pen);
          if (o.borders.contains('l')) p->drawLine(r.topLeft(), r.bottomLeft());
          if (o.borders.contains('t')) p->drawLine(r.topLeft(), r.topRight());
          if (o.borders.contains('r')) p->drawLine(r.topRight(), r.bottomRight());
          if (o.borders.contains('b')) p->drawLine(r.bottomLeft(), r.bottomRight());
        }
        break;
      }
    }
    if (isSelected()) {
      p->setPen(QPen(QColor("#1565c0"), 1.5));
      p->setBrush(Qt::NoBrush);
      p->drawRect(r.normalized());
      p->fillRect(QRectF(r.bottomRight() - QPointF(HandleSize / 2, HandleSize / 2), QSizeF(HandleSize, HandleSize)),
                  QColor("#1565c0"));
    } else if (o.kind == NReportObjectKind::okText || o.kind == NReportObjectKind::okPicture) {
      p->setPen(QPen(QColor("#b0b8c4"), 1, Qt::DotLine));
      p->setBrush(Qt::NoBrush);
      p->drawRect(r);
    }
  }

protected:
  // Runs on every position change, including drags, and can replace the proposed position.
  QVariant itemChange(GraphicsItemChange change, const QVariant &value) override {
    if (change == ItemPositionChange && parentItem()) {
      // Keep the object on the 0.5 mm grid and inside its band.
      QRectF band = static_cast<QGraphicsRectItem *>(parentItem())->rect();
      QPointF p = value.toPointF();
      // When the object is wider or taller than its band, the limit becomes 0 and the object is
      // pinned to the band's edge. For example, in a 200 px wide band a 50 px object can move from
      // x 0 to 150.
      double maxX = std::max(0.0, band.width() - std::max(0.0, m_size.width()));
      double maxY = std::max(0.0, band.height() - std::max(0.0, m_size.height()));
      return QPointF(std::clamp(snap(p.x()), 0.0, maxX), std::clamp(snap(p.y()), 0.0, maxY));
    }
    // Selection set by code happens while m_loading is true, so Select ignores it; only a click by
    // the user changes the owner's selection here.
    if (change == ItemSelectedHasChanged && value.toBool()) m_owner->Select(m_band, m_object);
    return QGraphicsItem::itemChange(change, value);
  }

  void mousePressEvent(QGraphicsSceneMouseEvent *event) override {
    QPointF corner(m_size.width(), m_size.height());
    // Resizing starts only on an object that is already selected, with the press within HandleSize
    // pixels of its bottom-right corner. Otherwise the press is a normal select-and-drag.
    m_resizing = isSelected() && QLineF(event->pos(), corner).length() <= HandleSize;
    // The start position and size let the release handler tell a real change from a plain click.
    m_startPos = pos();
    m_startSize = m_size;
    if (!m_resizing) QGraphicsItem::mousePressEvent(event);
  }
  void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override {
    // The position is in item coordinates, so the pointer's position is the new size directly.
    if (!m_resizing) return QGraphicsItem::mouseMoveEvent(event);
    // Needed before m_size changes, because boundingRect depends on it.
    prepareGeometryChange();
    bool line = model().kind == NReportObjectKind::okLine;
    // Lines may shrink to zero in either direction to become horizontal or vertical; other objects
    // keep at least 0.5 mm.
    double minSide = line ? 0 : Snap * S;
    m_size = QSizeF(std::max(minSide, snap(event->pos().x())), std::max(minSide, snap(event->pos().y())));
    update();
  }
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override {
    if (!m_resizing) QGraphicsItem::mouseReleaseEvent(event);
    m_resizing = false;
    // A click that moved nothing does not report to the owner, so it does not mark the template
    // modified.
    if (pos() != m_startPos || m_size != m_startSize) m_owner->objectMoved(m_band, m_object, toMm(pos(), m_size));
  }

private:
  // Reads the object from the owner's template each time; nothing is cached in the item except its
  // size while dragging.
  const TReportObject &model() const { return m_owner->m_tpl.bands[m_band].objects[m_object]; }

  TfrmReportDesigner *m_owner;
  int m_band, m_object;
  QSizeF m_size;
  bool m_resizing = false;
  QPointF m_startPos;
  QSizeF m_startSize;
};

namespace {

// The area of one band; a click on it selects the band.
class TDesignBandItem : public QGraphicsRectItem {
public:
  TDesignBandItem(const QRectF &r, std::function<void()> onClick) : QGraphicsRectItem(r), m_onClick(std::move(onClick)) {}
protected:
  // Selects the band before the base handler runs. A click on an object inside the band is taken
  // by the object item instead.
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override {
    m_onClick();
    QGraphicsRectItem::mousePressEvent(event);
  }
private:
  std::function<void()> m_onClick;
};

// Spin box for a length from 0 to max millimetres, one decimal, stepping by the 0.5 mm grid.
QDoubleSpinBox *mmSpin(QWidget *parent, const char *name, double max = 1000) {
  auto *s = new QDoubleSpinBox(parent);
  s->setObjectName(name);
  s->setRange(0, max);
  s->setDecimals(1);
  s->setSingleStep(Snap);
  s->setSuffix(" mm");
  return s;
}

QLineEdit *lineEdit(QWidget *parent, const char *name, const QString &placeholder = {}) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setPlaceholderText(placeholder);
  return e;
}

}  // namespace

TfrmReportDesigner::TfrmReportDesigner(TReportTemplate tpl, TRenderer render, QWidget *parent)
  : QDialog(parent), m_tpl(std::move(tpl)), m_render(std::move(render)) {
  setObjectName("frmReportDesigner");
  setWindowTitle("Desain Laporan - " + (m_tpl.fileName.isEmpty() ? QString("(baru)") : QFileInfo(m_tpl.fileName).fileName()));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  resize(1340, 740);

  auto *toolBar = new QToolBar(this);
  toolBar->setObjectName("tbDesigner");
  toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Each toolbar action is created with its object name, text, shortcut and handler through this
  // helper.
  auto add = [&](const char *name, const QString &text, const QKeySequence &key, auto slot) {
    QAction *a = toolBar->addAction(text);
    a->setObjectName(name);
    a->setShortcut(key);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  add("actSimpan", "Simpan", QKeySequence::Save, [this] { Save(); });
  toolBar->addSeparator();
  add("actTeks", "+ Teks", QKeySequence(), [this] { AddObject(NReportObjectKind::okText); });
  add("actGaris", "+ Garis", QKeySequence(), [this] { AddObject(NReportObjectKind::okLine); });
  add("actKotak", "+ Kotak", QKeySequence(), [this] { AddObject(NReportObjectKind::okBox); });
  add("actGambar", "+ Gambar", QKeySequence(), [this] { AddObject(NReportObjectKind::okPicture); });
  add("actCentang", "+ Kotak Centang", QKeySequence(), [this] { AddObject(NReportObjectKind::okCheckBox); });
  add("actBarcode", "+ Barcode", QKeySequence(), [this] { AddObject(NReportObjectKind::okBarcode); });
  auto *bandMenu = new QMenu(this);
  for (NBandKind kind : BandKindsInOrder())
    bandMenu->addAction(BandKindCaption(kind), this, [this, kind] { AddBand(kind); });
  auto *btnBand = new QToolButton(this);
  btnBand->setObjectName("btnTambahBand");
  btnBand->setText("+ Band");
  btnBand->setMenu(bandMenu);
  btnBand->setPopupMode(QToolButton::InstantPopup);
  toolBar->addWidget(btnBand);
  add("actHapus", "Hapus", QKeySequence::Delete, [this] { DeleteSelected(); });
  toolBar->addSeparator();
  // Zoom only scales the view; template sizes are not changed.
  add("actZoomOut", "Perkecil", QKeySequence("Ctrl+-"), [this] { m_canvas->scale(1 / 1.25, 1 / 1.25); });
  add("actZoomIn", "Perbesar", QKeySequence("Ctrl++"), [this] { m_canvas->scale(1.25, 1.25); });
  toolBar->addSeparator();
  add("actPratinjau", "Perbarui Pratinjau", QKeySequence(Qt::Key_F5), [this] { RefreshPreview(); });
  add("actTutup", "Tutup", QKeySequence(), [this] { close(); });

  m_scene = new QGraphicsScene(this);
  m_canvas = new QGraphicsView(m_scene, this);
  m_canvas->setObjectName("gvDesain");
  m_canvas->setBackgroundBrush(QColor("#8a929c"));
  m_canvas->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  m_canvas->setRenderHint(QPainter::Antialiasing);

  m_preview = new TReportPreview(this);
  m_preview->SetCloseVisible(false);
  m_preview->Title = m_tpl.title;
  m_lblError = new QLabel(this);
  m_lblError->setObjectName("lblKesalahan");
  m_lblError->setWordWrap(true);
  m_lblError->setStyleSheet("QLabel { color: #b00020; background: #fdecea; padding: 4px; }");
  m_lblError->hide();

  auto *previewBox = new QWidget(this);
  auto *pl = new QVBoxLayout(previewBox);
  pl->setContentsMargins(0, 0, 0, 0);
  auto *lblPreview = new QLabel("<b>Pratinjau</b> (data saat ini)", previewBox);
  pl->addWidget(lblPreview);
  pl->addWidget(m_lblError);
  pl->addWidget(m_preview, 1);

  auto *right = new QSplitter(Qt::Vertical, this);
  right->addWidget(buildProperties());
  right->addWidget(previewBox);
  right->setStretchFactor(0, 1);
  right->setStretchFactor(1, 1);
  auto *split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(m_canvas);
  split->addWidget(right);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  split->setSizes({800, 540});

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar);
  layout->addWidget(split, 1);

  // Single-shot timer restarted by every edit, so a burst of edits causes one preview render 400
  // ms after the last.
  m_previewTimer.setSingleShot(true);
  m_previewTimer.setInterval(400);
  connect(&m_previewTimer, &QTimer::timeout, this, &TfrmReportDesigner::RefreshPreview);

  // Must come after buildProperties has created the insert combo. Select(-1, -1) then loads the
  // panel with neither band nor object chosen.
  SetInsertables({});
  rebuildScene();
  Select(-1, -1);
  RefreshPreview();
}

QWidget *TfrmReportDesigner::buildProperties() {
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName("scrProperti");
  scroll->setWidgetResizable(true);
  auto *panel = new QWidget(scroll);
  auto *v = new QVBoxLayout(panel);

  auto *grpPage = new QGroupBox("Halaman", panel);
  auto *fp = new QFormLayout(grpPage);
  m_spnPageW = mmSpin(grpPage, "spnLebarHalaman");
  m_spnPageH = mmSpin(grpPage, "spnTinggiHalaman");
  m_spnPageH->setToolTip("0 = kertas gulung, panjangnya mengikuti isi");
  m_spnMarginL = mmSpin(grpPage, "spnMarginKiri", 100);
  m_spnMarginT = mmSpin(grpPage, "spnMarginAtas", 100);
  m_spnMarginR = mmSpin(grpPage, "spnMarginKanan", 100);
  m_spnMarginB = mmSpin(grpPage, "spnMarginBawah", 100);
  auto pair = [&](QWidget *a, QWidget *b) {
    auto *w = new QWidget(grpPage);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(a);
    h->addWidget(b);
    return w;
  };
  fp->addRow("Lebar / Tinggi", pair(m_spnPageW, m_spnPageH));
  fp->addRow("Margin kiri / atas", pair(m_spnMarginL, m_spnMarginT));
  fp->addRow("Margin kanan / bawah", pair(m_spnMarginR, m_spnMarginB));
  v->addWidget(grpPage);

  m_grpBand = new QGroupBox("Band", panel);
  auto *fb = new QFormLayout(m_grpBand);
  m_spnBandH = mmSpin(m_grpBand, "spnTinggiBand");
  m_edtDataset = lineEdit(m_grpBand, "edtDataset", "data utama");
  m_edtGroup = lineEdit(m_grpBand, "edtGrup", "mis. Laporan.\"nonota\"");
  m_edtBandWhen = lineEdit(m_grpBand, "edtBandJika", "selalu");
  fb->addRow("Tinggi", m_spnBandH);
  fb->addRow("Data (rincian)", m_edtDataset);
  fb->addRow("Grup menurut", m_edtGroup);
  fb->addRow("Cetak jika", m_edtBandWhen);
  v->addWidget(m_grpBand);

  m_grpObject = new QGroupBox("Objek", panel);
  auto *fo = new QFormLayout(m_grpObject);
  m_edtText = new QPlainTextEdit(m_grpObject);
  m_edtText->setObjectName("edtTeks");
  m_edtText->setFixedHeight(54);
  m_edtText->setPlaceholderText("Teks dengan [ekspresi], mis. [Nota.\"namabarang\"]");
  m_cbxInsert = new QComboBox(m_grpObject);
  m_cbxInsert->setObjectName("cbxSisipkan");
  m_cbxInsert->setToolTip("Sisipkan kolom data atau variabel ke dalam teks");
  // Entry 0 is the prompt. After inserting "[name]" the combo goes back to it, so the same entry
  // can be chosen again.
  connect(m_cbxInsert, &QComboBox::activated, this, [this](int index) {
    if (index <= 0) return;
    m_edtText->insertPlainText("[" + m_cbxInsert->itemText(index) + "]");
    m_cbxInsert->setCurrentIndex(0);
  });
  m_spnX = mmSpin(m_grpObject, "spnX");
  m_spnY = mmSpin(m_grpObject, "spnY");
  m_spnW = mmSpin(m_grpObject, "spnLebar");
  m_spnH = mmSpin(m_grpObject, "spnTinggi");
  m_cbxFont = new QFontComboBox(m_grpObject);
  m_cbxFont->setObjectName("cbxHuruf");
  m_spnSize = new QDoubleSpinBox(m_grpObject);
  m_spnSize->setObjectName("spnUkuran");
  m_spnSize->setRange(1, 200);
  m_spnSize->setDecimals(1);
  m_spnSize->setSuffix(" pt");
  m_chkBold = new QCheckBox("Tebal", m_grpObject);
  m_chkBold->setObjectName("chkTebal");
  m_chkItalic = new QCheckBox("Miring", m_grpObject);
  m_chkItalic->setObjectName("chkMiring");
  m_chkUnderline = new QCheckBox("Garis bawah", m_grpObject);
  m_chkUnderline->setObjectName("chkGarisBawah");
  m_cbxAlign = new QComboBox(m_grpObject);
  m_cbxAlign->setObjectName("cbxRata");
  for (const char *n : AlignNames) m_cbxAlign->addItem(n);
  m_cbxVAlign = new QComboBox(m_grpObject);
  m_cbxVAlign->setObjectName("cbxRataVertikal");
  for (const char *n : VAlignNames) m_cbxVAlign->addItem(n);
  m_chkWrap = new QCheckBox("Bungkus kata", m_grpObject);
  m_chkWrap->setObjectName("chkBungkus");
  m_chkStretch = new QCheckBox("Tinggi mengikuti isi", m_grpObject);
  m_chkStretch->setObjectName("chkMemanjang");
  m_cbxFormat = new QComboBox(m_grpObject);
  m_cbxFormat->setObjectName("cbxFormat");
  m_cbxFormat->setEditable(true);
  m_cbxFormat->addItems({"", "number", "number:2", "number:auto", "date:dd/MM/yyyy", "date:dd MMMM yyyy",
                         "datetime:dd/MM/yyyy HH:mm"});
  m_edtWhen = lineEdit(m_grpObject, "edtJika", "selalu");
  m_edtBorders = lineEdit(m_grpObject, "edtBingkai", "sisi: l t r b");
  m_spnLine = new QDoubleSpinBox(m_grpObject);
  m_spnLine->setObjectName("spnTebalGaris");
  m_spnLine->setRange(0, 5);
  m_spnLine->setSingleStep(0.1);
  m_spnLine->setSuffix(" mm");
  m_edtColor = lineEdit(m_grpObject, "edtWarna", "#000000");
  m_edtFill = lineEdit(m_grpObject, "edtIsi", "tanpa isi");
  m_edtSource = lineEdit(m_grpObject, "edtSumber", "logo atau file:nama.png");

  fo->addRow("Teks", m_edtText);
  fo->addRow("Sisipkan", m_cbxInsert);
  fo->addRow("X / Y", pair(m_spnX, m_spnY));
  fo->addRow("Lebar / Tinggi", pair(m_spnW, m_spnH));
  fo->addRow("Huruf", pair(m_cbxFont, m_spnSize));
  auto *styles = new QWidget(m_grpObject);
  auto *hs = new QHBoxLayout(styles);
  hs->setContentsMargins(0, 0, 0, 0);
  for (QWidget *w : {static_cast<QWidget *>(m_chkBold), static_cast<QWidget *>(m_chkItalic),
                     static_cast<QWidget *>(m_chkUnderline)})
    hs->addWidget(w);
  fo->addRow("Gaya", styles);
  fo->addRow("Rata", pair(m_cbxAlign, m_cbxVAlign));
  fo->addRow("", pair(m_chkWrap, m_chkStretch));
  fo->addRow("Format", m_cbxFormat);
  fo->addRow("Cetak jika", m_edtWhen);
  fo->addRow("Bingkai / garis", pair(m_edtBorders, m_spnLine));
  fo->addRow("Warna / isi", pair(m_edtColor, m_edtFill));
  fo->addRow("Gambar", m_edtSource);
  v->addWidget(m_grpObject);
  v->addStretch(1);
  scroll->setWidget(panel);

  // Every edit in the panel goes straight to the template.
  auto apply = [this] { applyPanel(); };
  for (QDoubleSpinBox *s : {m_spnPageW, m_spnPageH, m_spnMarginL, m_spnMarginT, m_spnMarginR, m_spnMarginB,
                            m_spnBandH, m_spnX, m_spnY, m_spnW, m_spnH, m_spnSize, m_spnLine})
    connect(s, &QDoubleSpinBox::valueChanged, this, apply);
  // Line edits apply on editingFinished, only when the user leaves the field or presses Enter,
  // while the text box below applies on each keystroke.
  for (QLineEdit *e : {m_edtDataset, m_edtGroup, m_edtBandWhen, m_edtWhen, m_edtBorders, m_edtColor, m_edtFill, m_edtSource})
    connect(e, &QLineEdit::editingFinished, this, apply);
  for (QCheckBox *c : {m_chkBold, m_chkItalic, m_chkUnderline, m_chkWrap, m_chkStretch})
    connect(c, &QCheckBox::toggled, this, apply);
  for (QComboBox *c : {m_cbxAlign, m_cbxVAlign}) connect(c, &QComboBox::currentIndexChanged, this, apply);
  connect(m_cbxFormat, &QComboBox::currentTextChanged, this, apply);
  connect(m_cbxFont, &QFontComboBox::currentFontChanged, this, apply);
  connect(m_edtText, &QPlainTextEdit::textChanged, this, apply);
  return scroll;
}

// The built-in names are always appended after the given expressions, also when the list is empty.
void TfrmReportDesigner::SetInsertables(const QStringList &expressions) {
  m_cbxInsert->clear();
  m_cbxInsert->addItem("(pilih kolom atau variabel)");
  m_cbxInsert->addItems(expressions + QStringList{"PAGE", "PAGES", "LINE", "NOW", "LOGO"});
}

// Every edit recreates all canvas items, because items hold indices that insertions and deletions
// shift.
void TfrmReportDesigner::rebuildScene() {
  m_loading = true;
  m_scene->clear();
  m_bandItems.clear();
  const double width = m_tpl.contentWidth() * S;
  double y = 0;
  for (int b = 0; b < int(m_tpl.bands.size()); ++b) {
    const TReportBand &band = m_tpl.bands[b];
    // Each band is stacked down the page as a 17 px caption strip, then its area at its height in
    // millimetres times S, then a 5 px gap.
    auto *caption = m_scene->addRect(QRectF(0, y, width, CaptionHeight), Qt::NoPen, QColor("#d6dde8"));
    auto *label = m_scene->addSimpleText(BandKindCaption(band.kind) + "  (" + BandKindName(band.kind) + ")" +
                                         (band.group.isEmpty() ? QString() : "  grup: " + band.group));
    label->setParentItem(caption);
    // The label's position is in the caption's coordinates, and the caption's rectangle itself
    // starts at y, so y is added here.
    label->setPos(4, y + 1);
    y += CaptionHeight;
    auto *area = new TDesignBandItem(QRectF(0, 0, width, band.height * S), [this, b] { Select(b, -1); });
    m_bandItems.push_back(area);
    area->setPos(0, y);
    area->setPen(QPen(QColor("#b8c2d0")));
    m_scene->addItem(area);
    for (int o = 0; o < int(band.objects.size()); ++o) new TDesignObjectItem(this, b, o, area);
    y += band.height * S + BandGap;
  }
  // The scene is at least 50 px tall, plus a 10 px margin on every side.
  m_scene->setSceneRect(QRectF(-10, -10, width + 20, std::max(y, 50.0) + 20));
  m_loading = false;
  showSelection();
}

void TfrmReportDesigner::Select(int band, int object) {
  // Ignores selection changes that rebuilding or reselecting causes by code.
  if (m_loading) return;
  m_band = band;
  m_object = object;
  showSelection();
  loadPanel();
}

// Marks the selected object and band on the canvas without recreating the items (this runs inside
// their mouse handlers).
void TfrmReportDesigner::showSelection() {
  m_loading = true;
  for (QGraphicsItem *item : m_scene->items())
    if (auto *o = dynamic_cast<TDesignObjectItem *>(item))
      o->setSelected(o->band() == m_band && o->object() == m_object);
  for (int b = 0; b < int(m_bandItems.size()); ++b)
    m_bandItems[b]->setBrush(b == m_band && m_object < 0 ? QColor("#fffbe6") : QColor(Qt::white));
  m_loading = false;
}

// Returns nullptr unless both the band index and the object index are in range, so callers need no
// checks of their own.
TReportObject *TfrmReportDesigner::CurrentObject() {
  if (m_band < 0 || m_band >= int(m_tpl.bands.size())) return nullptr;
  auto &objects = m_tpl.bands[m_band].objects;
  return m_object >= 0 && m_object < int(objects.size()) ? &objects[m_object] : nullptr;
}

void TfrmReportDesigner::loadPanel() {
  // Without this flag, each setValue below would fire applyPanel and write a half-loaded panel
  // back into the template.
  m_loading = true;
  m_spnPageW->setValue(m_tpl.page.width);
  m_spnPageH->setValue(m_tpl.page.height);
  m_spnMarginL->setValue(m_tpl.page.marginLeft);
  m_spnMarginT->setValue(m_tpl.page.marginTop);
  m_spnMarginR->setValue(m_tpl.page.marginRight);
  m_spnMarginB->setValue(m_tpl.page.marginBottom);
  bool hasBand = m_band >= 0 && m_band < int(m_tpl.bands.size());
  m_grpBand->setEnabled(hasBand);
  if (hasBand) {
    const TReportBand &b = m_tpl.bands[m_band];
    m_grpBand->setTitle("Band: " + BandKindCaption(b.kind));
    m_spnBandH->setValue(b.height);
    m_edtDataset->setText(b.dataset);
    m_edtGroup->setText(b.group);
    m_edtBandWhen->setText(b.when);
  }
  const TReportObject *o = CurrentObject();
  m_grpObject->setEnabled(o != nullptr);
  if (o) {
    m_grpObject->setTitle("Objek: " + ObjectKindName(o->kind));
    // The text is replaced only when it differs, so reloading while the user types does not move
    // their cursor.
    if (m_edtText->toPlainText() != o->text) {
      m_edtText->setPlainText(o->text);
      m_edtText->moveCursor(QTextCursor::End);
    }
    m_spnX->setValue(o->rect.x());
    m_spnY->setValue(o->rect.y());
    m_spnW->setValue(o->rect.width());
    m_spnH->setValue(o->rect.height());
    m_cbxFont->setCurrentFont(QFont(o->fontFamily));
    // The font family is written back only when the user changes the combo. A template font that
    // is not installed is therefore not overwritten by the substitute the combo shows.
    m_shownFont = m_cbxFont->currentFont().family();  // may differ when the font is not installed
    m_spnSize->setValue(o->fontSize);
    m_chkBold->setChecked(o->bold);
    m_chkItalic->setChecked(o->italic);
    m_chkUnderline->setChecked(o->underline);
    // If no entry matches the stored alignment, the combo keeps its previous index.
    for (int i = 0; i < 4; ++i)
      if ((o->align & Qt::AlignHorizontal_Mask) == HAligns[i]) m_cbxAlign->setCurrentIndex(i);
    for (int i = 0; i < 3; ++i)
      if ((o->align & Qt::AlignVertical_Mask) == VAligns[i]) m_cbxVAlign->setCurrentIndex(i);
    m_chkWrap->setChecked(o->wordWrap);
    m_chkStretch->setChecked(o->stretch);
    m_cbxFormat->setCurrentText(o->format);
    m_edtWhen->setText(o->when);
    m_edtBorders->setText(o->borders);
    m_spnLine->setValue(o->lineWidth);
    m_edtColor->setText(o->color.name());
    // An invalid fill shows as an empty field, which applyPanel reads back as no fill.
    m_edtFill->setText(o->fill.isValid() ? o->fill.name() : QString());
    m_edtSource->setText(o->source);
  } else {
    m_grpObject->setTitle("Objek");
  }
  m_loading = false;
}

void TfrmReportDesigner::applyPanel() {
  if (m_loading) return;
  // Keeps a copy so that page settings leaving no content width can be undone.
  TReportTemplate before = m_tpl;
  m_tpl.page.width = m_spnPageW->value();
  m_tpl.page.height = m_spnPageH->value();
  m_tpl.page.marginLeft = m_spnMarginL->value();
  m_tpl.page.marginTop = m_spnMarginT->value();
  m_tpl.page.marginRight = m_spnMarginR->value();
  m_tpl.page.marginBottom = m_spnMarginB->value();
  if (m_band >= 0 && m_band < int(m_tpl.bands.size())) {
    TReportBand &b = m_tpl.bands[m_band];
    b.height = m_spnBandH->value();
    b.dataset = m_edtDataset->text().trimmed();
    b.group = m_edtGroup->text().trimmed();
    b.when = m_edtBandWhen->text().trimmed();
  }
  if (TReportObject *o = CurrentObject()) {
    o->text = m_edtText->toPlainText();
    o->rect = QRectF(m_spnX->value(), m_spnY->value(), m_spnW->value(), m_spnH->value());
    if (m_cbxFont->currentFont().family() != m_shownFont) o->fontFamily = m_shownFont = m_cbxFont->currentFont().family();
    o->fontSize = m_spnSize->value();
    o->bold = m_chkBold->isChecked();
    o->italic = m_chkItalic->isChecked();
    o->underline = m_chkUnderline->isChecked();
    // An index of -1 (no entry chosen) falls back to the first alignment in each table.
    o->align = HAligns[std::max(0, m_cbxAlign->currentIndex())] | VAligns[std::max(0, m_cbxVAlign->currentIndex())];
    o->wordWrap = m_chkWrap->isChecked();
    o->stretch = m_chkStretch->isChecked();
    o->format = m_cbxFormat->currentText().trimmed();
    o->when = m_edtWhen->text().trimmed();
    QString borders;
    // Keeps only l, t, r and b, each once and in that fixed order; for example, "b l x" becomes
    // "lb".
    for (QChar c : QString("ltrb"))
      if (m_edtBorders->text().contains(c)) borders += c;
    o->borders = borders;
    o->lineWidth = m_spnLine->value();
    QColor color = QColor::fromString(m_edtColor->text().trimmed());
    // A colour that does not parse leaves the previous colour in place. The fill below takes the
    // parsed value as it is, so an empty field means no fill.
    if (color.isValid()) o->color = color;
    o->fill = QColor::fromString(m_edtFill->text().trimmed());
    o->source = m_edtSource->text().trimmed();
  }
  // A template the parser would refuse cannot be made in the panel: the page keeps room for content.
  if (m_tpl.contentWidth() <= 0) m_tpl.page = before.page;
  // The panel is not reloaded here. While the user types, the widgets already hold what was just
  // applied.
  rebuildScene();
  touched();
}

// Applies a change to the selected object, then redraws and reloads the panel. Does nothing when
// no object is selected.
void TfrmReportDesigner::ChangeCurrentObject(const std::function<void(TReportObject &)> &change) {
  TReportObject *o = CurrentObject();
  if (!o) return;
  change(*o);
  rebuildScene();
  loadPanel();
  touched();
}

// Called from an item's mouse release with the new rectangle in millimetres; the moved object
// becomes the selection.
void TfrmReportDesigner::objectMoved(int band, int object, const QRectF &rect) {
  m_tpl.bands[band].objects[object].rect = rect;
  m_band = band;
  m_object = object;
  // Rebuilding the scene here would delete the item whose mouse handler is still running.
  QTimer::singleShot(0, this, [this] { rebuildScene(); });
  // The panel is reloaded at once so the X, Y, width and height fields show the new rectangle
  // before the deferred rebuild.
  loadPanel();
  touched();
}

void TfrmReportDesigner::AddObject(NReportObjectKind kind) {
  // A template with no bands gets a header band first. When no band is selected, the object goes
  // into the first band.
  if (m_tpl.bands.empty()) AddBand(NBandKind::bkHeader);
  if (m_band < 0 || m_band >= int(m_tpl.bands.size())) m_band = 0;
  TReportBand &band = m_tpl.bands[m_band];
  TReportObject o;
  o.kind = kind;
  switch (kind) {
    case NReportObjectKind::okText: o.rect = QRectF(0, 0, 40, 5); o.text = "Teks"; break;
    // Default rectangles are in millimetres. A new line is horizontal (height 0) and spans the
    // content width, and the box, picture and barcode heights are capped at the band's height.
    case NReportObjectKind::okLine: o.rect = QRectF(0, 0, m_tpl.contentWidth(), 0); break;
    case NReportObjectKind::okBox: o.rect = QRectF(0, 0, 40, std::min(10.0, band.height)); break;
    case NReportObjectKind::okPicture: o.rect = QRectF(0, 0, 20, std::min(20.0, band.height)); o.source = "logo"; break;
    case NReportObjectKind::okCheckBox: o.rect = QRectF(0, 0, 4, 4); o.text = "true"; break;
    case NReportObjectKind::okBarcode: o.rect = QRectF(0, 0, 40, std::min(15.0, band.height)); o.text = "[kode]"; break;
  }
  band.objects.push_back(o);
  // The new object is appended last and becomes the selection.
  m_object = int(band.objects.size()) - 1;
  rebuildScene();
  loadPanel();
  touched();
}

void TfrmReportDesigner::AddBand(NBandKind kind) {
  // Allows at most one band of each kind; asking for an existing kind selects that band instead.
  for (int b = 0; b < int(m_tpl.bands.size()); ++b)
    if (m_tpl.bands[b].kind == kind) return Select(b, -1);
  TReportBand band;
  band.kind = kind;
  // A new group header starts with LINE as its group, one of the built-in names offered for
  // insertion.
  if (kind == NBandKind::bkGroupHeader) band.group = "LINE";
  // Inserts before the first band of a later kind, so the bands stay sorted by kind.
  auto at = std::find_if(m_tpl.bands.begin(), m_tpl.bands.end(), [kind](const TReportBand &b) { return b.kind > kind; });
  int index = int(at - m_tpl.bands.begin());
  m_tpl.bands.insert(at, band);
  m_band = index;
  m_object = -1;
  rebuildScene();
  loadPanel();
  touched();
}

void TfrmReportDesigner::DeleteSelected() {
  if (m_band < 0 || m_band >= int(m_tpl.bands.size())) return;
  auto &objects = m_tpl.bands[m_band].objects;
  // With an object selected only that object is removed; otherwise the whole band goes, together
  // with its objects.
  if (m_object >= 0 && m_object < int(objects.size())) {
    objects.erase(objects.begin() + m_object);
    m_object = -1;
  } else {
    m_tpl.bands.erase(m_tpl.bands.begin() + m_band);
    m_band = -1;
  }
  rebuildScene();
  loadPanel();
  touched();
}

// Every change marks the template modified and restarts the preview timer.
void TfrmReportDesigner::touched() {
  m_modified = true;
  m_previewTimer.start();
}

void TfrmReportDesigner::RefreshPreview() {
  // Stops the timer so that a pending refresh does not render the same template again.
  m_previewTimer.stop();
  try {
    m_preview->SetDocument(m_render(m_tpl));
    m_lblError->hide();
  } catch (const EOvError &e) {
    // On a render error the previous document stays in the preview, and the message is shown above
    // it.
    m_lblError->setText(e.message());
    m_lblError->show();
  }
}

// isVisibleTo checks the label's own visibility flag, so the error is reported even while the
// dialog is not shown.
QString TfrmReportDesigner::PreviewError() const { return m_lblError->isVisibleTo(this) ? m_lblError->text() : QString(); }

// Asks for a file only when the template has none. Cancelling the dialog or a failed save returns
// false and keeps both the old file name and the modified flag.
bool TfrmReportDesigner::Save() {
  QString file = m_tpl.fileName;
  if (file.isEmpty()) {
    file = QFileDialog::getSaveFileName(this, "Simpan Template", ReportPath, "Template laporan (*.fr3)");
    if (file.isEmpty()) return false;
  }
  try {
    SaveReportTemplate(m_tpl, file);
  } catch (const EOvError &e) {
    ShowError(e.message());
    return false;
  }
  m_tpl.fileName = file;
  setWindowTitle("Desain Laporan - " + QFileInfo(file).fileName());
  m_modified = false;
  return true;
}

bool TfrmReportDesigner::confirmClose() {
  if (!m_modified) return true;
  // Declining to save still lets the dialog close; only a cancelled or failed save keeps it open.
  if (Confirm("Simpan perubahan layout laporan?")) return Save();
  return true;
}

void TfrmReportDesigner::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Fits the scale only on the first show, so the user's zoom survives hiding and showing again.
  if (m_fitted) return;
  m_fitted = true;
  // A narrow paper (a receipt roll) is drawn larger, up to twice its scale, to fill the canvas.
  double factor = std::min(2.0, (m_canvas->viewport()->width() - 40) / m_scene->sceneRect().width());
  if (factor > 1) m_canvas->scale(factor, factor);
}

void TfrmReportDesigner::closeEvent(QCloseEvent *event) {
  if (confirmClose()) {
    // Clearing the flag keeps a later close check from asking a second time.
    m_modified = false;
    event->accept();
  } else {
    event->ignore();
  }
}

// Escape and other rejects go through the same save prompt as closing the window.
void TfrmReportDesigner::reject() {
  if (confirmClose()) {
    m_modified = false;
    QDialog::reject();
  }
}

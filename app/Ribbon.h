#pragma once
// The ribbon of the main window: a row of page tabs and, per page, groups of big buttons with the
// action's caption under its glyph and the group's caption at the bottom.

#include <QWidget>

class QAction;
class QHBoxLayout;
class QStackedWidget;
class QTabBar;

class TRibbon : public QWidget {
  Q_OBJECT
public:
  explicit TRibbon(QWidget *parent = nullptr);
  // Adds a page and returns its index.
  int AddPage(const QString &caption);
  // Adds a group of buttons, one per action, to a page.
  void AddGroup(int page, const QString &caption, const QList<QAction *> &actions);
  void SetCurrentPage(int page);
  int CurrentPage() const;
  int PageCount() const;
  QString PageCaption(int page) const;

private:
  QTabBar *m_tabs;
  QStackedWidget *m_pages;
};

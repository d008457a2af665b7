#pragma once
// Pieces the stock query windows share: the class field with its pop-up
// class panel, and the list reports the windows hold (a title, the heading
// variables, the columns of a grid's query, the footer texts).
#include <QFrame>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class GoodsClassTree;
class QLineEdit;
class QPushButton;
class Query;
class QWidget;

// The class field "所有类别" and the panel of the class tree it opens: "确定"
// or a double click puts the class into the field, hides the panel and calls
// `chosen`; "退出" hides it.
class ClassPanel : public QFrame {
    Q_OBJECT
public:
    ClassPanel(QWidget* parent, QLineEdit* field, std::function<void()> chosen);
    // Reloads the classes and selects the root ("所有类别", no code).
    void reset();
    QString classCode() const { return code_; }
    void choose();

    GoodsClassTree* tree;
    QPushButton *btnOK, *btnExit;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* field_;
    std::function<void()> chosen_;
    QString code_;
};

struct ListReportColumn {
    QString field;
    QString caption;
    QString format; // "", "money" or "qty"
};
// Previews a list report of the query's rows: the title, a heading line of
// "caption：{{variable}}" pairs, the columns and the footer line.
void PreviewListReport(QWidget* parent, const QString& title, const QList<QPair<QString, QString>>& variables,
                       const QString& headingLine, const QList<ListReportColumn>& columns, const QString& footer,
                       Query* data);

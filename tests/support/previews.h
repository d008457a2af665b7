#pragma once
// Catches the print previews a test causes instead of showing them: for each,
// the text of every page and the report's variables (names in lower case).
//
//     PreviewRecorder previews;
//     w->btnPrint->click();
//     QVERIFY(previews.last().text.contains("员工信息"));
#include "platform/report.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QString>

struct PreviewRecorder {
    struct Shown {
        QString text;
        QHash<QString, QString> variables;
        QString var(const QString& name) const { return variables.value(name.toLower()); }
    };
    QList<Shown> shown;

    PreviewRecorder()
    {
        SetPreviewHandler([this](const Report& r) {
            Shown s;
            s.text = r.renderText();
            for (const QString& n : r.variableNames()) s.variables.insert(n.toLower(), r.variable(n));
            shown.append(s);
        });
    }
    ~PreviewRecorder() { SetPreviewHandler(nullptr); }
    PreviewRecorder(const PreviewRecorder&) = delete;
    PreviewRecorder& operator=(const PreviewRecorder&) = delete;

    int count() const { return int(shown.size()); }
    const Shown& last() const { return shown.last(); }
};

// Watches every report the test previews, prints or writes to PDF: the names
// each template reads that its print path did not supply ("file: name"), and
// those it supplied as an empty text (blanks: a test over a document that has
// every fact checks that none prints blank).
//
//     UnsuppliedNames unsupplied;
//     w->btnPrin->click();
//     QCOMPARE(unsupplied.faults, QStringList());
//     QCOMPARE(unsupplied.blanks, QStringList());
struct UnsuppliedNames {
    QStringList faults;
    QStringList blanks;
    int reports = 0;

    UnsuppliedNames()
    {
        SetReportObserver([this](const Report& r) {
            ++reports;
            const QString file = r.fileName().isEmpty() ? QStringLiteral("(built-in)") : QFileInfo(r.fileName()).fileName();
            for (const QString& n : r.unsuppliedNames()) faults << file + QStringLiteral(": ") + n;
            for (const QString& n : r.blankNames()) blanks << file + QStringLiteral(": ") + n;
        });
    }
    ~UnsuppliedNames() { SetReportObserver(nullptr); }
    UnsuppliedNames(const UnsuppliedNames&) = delete;
    UnsuppliedNames& operator=(const UnsuppliedNames&) = delete;
};

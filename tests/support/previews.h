#pragma once
// Catches the print previews a test causes instead of showing them: for each,
// the text of every page and the report's variables (names in lower case).
//
//     PreviewRecorder previews;
//     w->btnPrint->click();
//     QVERIFY(previews.last().text.contains("员工信息"));
#include "platform/report.h"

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

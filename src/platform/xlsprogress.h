#pragma once
// Reading a workbook while the window stays responsive: the file is read on a
// worker thread (the reading itself runs in a child process, see xlsread.h)
// while a progress dialog shows, and long loops over its rows tell a progress
// dialog how far they are.
#include "core/xlsread.h"

#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace xls {

// Reads the workbook; throws DbError like Workbook::open.
Workbook OpenWithProgress(const QString& path, QWidget* parent);

// A progress dialog over `total` steps that shows itself after a short
// while; step(n) updates it and lets the window paint and the user press
// "取消"; it gives false once the user has cancelled.
class StepProgress {
public:
    StepProgress(const QString& label, int total, QWidget* parent);
    ~StepProgress();
    bool step(int done);

private:
    std::unique_ptr<QProgressDialog> dlg_;
};

} // namespace xls

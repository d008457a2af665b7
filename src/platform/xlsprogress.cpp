/*
 * Keeps the window painting while workbook data is handled, in two separate ways. A load runs on a
 * worker thread while the caller sits in a local event loop, and its result or exception is read
 * from locals only after the thread is joined. A loop over rows stays on the calling thread and
 * reports its count through step.
 */
#include "platform/xlsprogress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QThread>
#include <exception>
#include <optional>

namespace xls {

Workbook OpenWithProgress(const QString& path, QWidget* parent)
{
    std::optional<Workbook> wb;
    std::exception_ptr failure;
    QThread* worker = QThread::create([&] {
        try {
            wb = Workbook::open(path);
        } catch (...) {
            // An exception leaving the thread function would end the program, so it is carried
            // over and rethrown on the calling thread.
            failure = std::current_exception();
        }
    });
    QProgressDialog dlg(QStringLiteral("正在读取 %1 ……").arg(QFileInfo(path).fileName()), QString(), 0, 0, parent);
    dlg.setObjectName(QStringLiteral("dlgReadProgress"));
    dlg.setWindowTitle(QStringLiteral("系统提示"));
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.setMinimumDuration(300);
    dlg.setAutoClose(false);
    dlg.setAutoReset(false);
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // A finish between this check and exec is not lost: the signal comes from the worker thread,
    // so quit is queued until the loop runs.
    if (!worker->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
    dlg.close();
    if (failure) std::rethrow_exception(failure);
    return std::move(*wb);
}

StepProgress::StepProgress(const QString& label, int total, QWidget* parent)
    : dlg_(std::make_unique<QProgressDialog>(label, QStringLiteral("取消"), 0, qMax(total, 1), parent))
{
    dlg_->setObjectName(QStringLiteral("dlgStepProgress"));
    dlg_->setWindowTitle(QStringLiteral("系统提示"));
    dlg_->setWindowModality(Qt::ApplicationModal);
    dlg_->setMinimumDuration(500);
    dlg_->setAutoClose(false);
    dlg_->setAutoReset(false);
    dlg_->setValue(0);
}

StepProgress::~StepProgress()
{
    dlg_->close();
}

// With a total of 120, the counts 50, 100 and 120 repaint; a press on the cancel button is noticed
// at the next such count.
bool StepProgress::step(int done)
{
    // Painting every row would cost more than the row itself.
    if (done % 50 == 0 || done == dlg_->maximum()) {
        dlg_->setValue(done);
        QCoreApplication::processEvents();
    }
    return !dlg_->wasCanceled();
}

} // namespace xls

// Until the pages after the first tab are built they are empty.
#include "sales/wlzwkh_pages.h"

namespace sales {
namespace {
// A page that carries nothing but its caption. Entering, searching and setting the customer or
// period do nothing, and handleKey reports each key as not handled.
class EmptyPage : public TWlzwKhPage {
public:
    EmptyPage(const QString& caption, QWidget* parent) : TWlzwKhPage(parent), m_caption(caption) {}
    QString caption() const override { return m_caption; }
    void enter() override {}
    void search() override {}
    void setCustomerText(const QString&) override {}
    void setPeriod(const QDate&, const QDate&) override {}
    bool handleKey(int) override { return false; }

private:
    QString m_caption;
};
} // namespace

std::vector<TWlzwKhPage*> MakeWlzwKhPages(const WlzwKhPageHooks&, QWidget* parent)
{
    std::vector<TWlzwKhPage*> pages;
    // The order of the captions is the order of the pages, with the receipts at index 3.
    for (const char* caption : {"客户消费情况表", "客户退货情况表", "客户账务信息", "客户回款明细", "客户消费分析", "客户事件跟踪"})
        pages.push_back(new EmptyPage(QString::fromUtf8(caption), parent));
    return pages;
}

} // namespace sales

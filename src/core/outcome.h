#pragma once
// What a rule gives back: its value, or the refusal to show the user ("该仓库中有
// 商品，不能删除！"). A refusal is an answer, not a failure: database and
// conversion failures are thrown as DbError.
//
//     Outcome<QString> AddWarehouse(const WarehouseInput& in);
//     const auto r = AddWarehouse(in);
//     if (!r) { ShowInfo(r.refusal()); return; }
//     use(*r);
//
// Outcome<> (void) carries no value: Outcome<>::Ok() or a refusal.
//
// A refusal always carries a text: Refused("") fails closed with a general
// text rather than passing for success.
#include <QString>
#include <optional>
#include <utility>

namespace outcome_detail {
// The text of a refusal given without one.
inline QString RefusalText(const QString& refusal)
{
    return refusal.isEmpty() ? QStringLiteral("操作未能完成！") : refusal;
}
} // namespace outcome_detail

template <class T = void>
class [[nodiscard]] Outcome {
public:
    Outcome(T value) : value_(std::move(value)) {}
    static Outcome Refused(const QString& refusal) { return Outcome(outcome_detail::RefusalText(refusal), 0); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const QString& refusal() const { return refusal_; }
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    const T& operator*() const { return *value_; }
    T& operator*() { return *value_; }
    const T* operator->() const { return &*value_; }

private:
    Outcome(const QString& refusal, int) : refusal_(refusal) {}
    std::optional<T> value_;
    QString refusal_;
};

template <>
class [[nodiscard]] Outcome<void> {
public:
    static Outcome Ok() { return Outcome(); }
    static Outcome Refused(const QString& refusal) { return Outcome(outcome_detail::RefusalText(refusal)); }
    // An empty text is no refusal (for checks written as "the refusal, or empty").
    static Outcome RefusedIf(const QString& refusal) { return Outcome(refusal); }

    bool ok() const { return refusal_.isEmpty(); }
    explicit operator bool() const { return ok(); }
    const QString& refusal() const { return refusal_; }

private:
    Outcome() = default;
    explicit Outcome(const QString& refusal) : refusal_(refusal) {}
    QString refusal_;
};

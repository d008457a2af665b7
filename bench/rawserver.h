#pragma once
// The raw baseline of the posting benchmark on the server engine: a bare
// libpq program that reads what one purchase receipt posting reads and writes
// the rows it writes, with the program's statements and batching (a
// document's journal rows, daily changes, stock and goods totals each in one
// statement), each prepared once with PQprepare and run with its values as
// text, on its own connection to the same database with the program's
// session settings. Each posting is timed by the wall clock and by the CPU
// time of the calling thread (the client's own work; the server's is in its
// processes).
#include "rawbaseline.h"

#include <QString>
#include <memory>

// The CPU time (user and system) the calling thread has used, in milliseconds.
double ThreadCpuMs();

// A posting's wall-clock and client CPU milliseconds.
struct PostingCost {
    double wallMs = 0, cpuMs = 0;
};

class RawServerBaseline {
public:
    // Connects to the database of that name on the server the settings name
    // (as the program's connection does); `holder` is the program's
    // reservation holder, whose numbers it posts.
    RawServerBaseline(const QString& database, const QString& holder);
    ~RawServerBaseline();
    RawServerBaseline(const RawServerBaseline&) = delete;
    RawServerBaseline& operator=(const RawServerBaseline&) = delete;

    // Posts the receipt (its lines entered and its number reserved as the
    // program's are) in one transaction under the books' lock.
    PostingCost post(const RawReceipt& r);

    struct Impl;

private:
    std::unique_ptr<Impl> d_;
};

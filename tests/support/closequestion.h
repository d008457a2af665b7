#pragma once
// The close question of a document window holding one unsaved line ("当前单
// 据还未保存，是否保存？"): each answer, with the save refused or not, and
// whether the window stays open and how many lines the document keeps.
//
//     void closeQuestion_data() { AddCloseQuestionRows(); }
//     void closeQuestion() { const CloseQuestionCase c = FetchCloseQuestionCase(); … }
#include "messages.h"

#include <QtTest>

struct CloseQuestionCase {
    MsgAnswer answer;
    bool refuseSave; // the save that Yes runs is refused (the partner field cleared)
    bool open;       // the window stays open
    int linesLeft;   // the lines the document keeps under its number
};

inline void AddCloseQuestionRows()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("refuseSave");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("linesLeft");
    QTest::newRow("yes, save refused: stays open") << int(MsgAnswer::Yes) << true << true << 1;
    QTest::newRow("yes, saved: closes") << int(MsgAnswer::Yes) << false << false << 0;
    QTest::newRow("no: lines removed, closes") << int(MsgAnswer::No) << false << false << 0;
    QTest::newRow("cancel: stays open") << int(MsgAnswer::Cancel) << false << true << 1;
}

inline CloseQuestionCase FetchCloseQuestionCase()
{
    QFETCH(int, answer);
    QFETCH(bool, refuseSave);
    QFETCH(bool, open);
    QFETCH(int, linesLeft);
    return {MsgAnswer(answer), refuseSave, open, linesLeft};
}

// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#pragma once

#include "dieview.h"
#include "form1.h"
#include "referencefaces.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

// Finds the window's parts as a user sees them: by the names they carry.
struct WindowParts
{
    explicit WindowParts(Form1 &form)
        : form(form)
        , start(form.findChild<QPushButton *>(QStringLiteral("Command1")))
        , stop(form.findChild<QPushButton *>(QStringLiteral("Command2")))
        , quit(form.findChild<QPushButton *>(QStringLiteral("Command3")))
        , die(form.findChild<DieView *>(QStringLiteral("Tolnek")))
        , timer(form.findChild<QTimer *>(QStringLiteral("Timer1")))
    { }

    bool complete() const { return start && stop && quit && die && timer; }

    // The face the die shows, or 0 if its picture is none of the six.
    int face() const { return ReferenceFaces::faceOf(die->facePixmap().toImage()); }

    Form1 &form;
    QPushButton *start;
    QPushButton *stop;
    QPushButton *quit;
    DieView *die;
    QTimer *timer;
};

// A test object whose every test function starts on a new window, shown as the program shows
// it, and ends by closing it.
class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        form = std::make_unique<Form1>();
        parts = std::make_unique<WindowParts>(*form);
        QVERIFY(parts->complete());
        form->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup()
    {
        parts.reset();
        form.reset();
    }

protected:
    std::unique_ptr<Form1> form;
    std::unique_ptr<WindowParts> parts;
};

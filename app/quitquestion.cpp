// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "quitquestion.h"

#include "appearance.h"
#include "textsize.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

namespace QuitQuestion {

namespace {

    // A message box that goes up in the middle of its window, frame on frame, its words plain
    // text whatever the style.
    class CentredBox : public QMessageBox
    {
    public:
        using QMessageBox::QMessageBox;

    protected:
        void changeEvent(QEvent *event) override
        {
            // A new style gives the words the interaction of its own message boxes again.
            QMessageBox::changeEvent(event);
            if (event->type() == QEvent::StyleChange)
                setTextInteractionFlags(Qt::NoTextInteraction);
        }

        void showEvent(QShowEvent *event) override
        {
            // Sizes the box, then puts it where Qt guesses the frames to be.
            QMessageBox::showEvent(event);
            if (!event->spontaneous())
                centreOnWindow();
        }

    private:
        void centreOnWindow()
        {
            const QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
            if (!window)
                return;
            const QRect outer = window->frameGeometry();
            const QRect inner = window->geometry();
            // The box gets the frame the window got (the window manager may tell none before
            // it frames the box: mutter 48 does not).
            const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                outer.right() - inner.right(), outer.bottom() - inner.bottom());
            const QSize boxOuter = size().grownBy(frame);
            // Once the box exists, move() places its client area.
            move(outer.x() + (outer.width() - boxOuter.width()) / 2 + frame.left(),
                outer.y() + (outer.height() - boxOuter.height()) / 2 + frame.top());
        }
    };

} // namespace

bool ask(QWidget *parent, qreal fontScaling)
{
    // The question is the program's own box, on every theme: a platform theme may have a
    // message box of its own (Plasma 6.7's has), which follows none of what is done to this one
    // below: not the words, not the place, not the size of the text.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    CentredBox box(QMessageBox::NoIcon, QStringLiteral("Konec"),
        QStringLiteral("Opravdu chceš skončit? "), QMessageBox::Yes | QMessageBox::No, parent);
    // Yes and No in the user's language, in Qt's own words and translations: a platform theme
    // may give the buttons words of its own, and Plasma's does, untranslated where its
    // translations are not installed (Debian 13 ships none). Qt keeps them under the context
    // of its platform themes.
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("QPlatformTheme", "&Yes"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("QPlatformTheme", "&No"));
    box.setDefaultButton(QMessageBox::Yes);
    // The desktop's order of the buttons where the toolkit's theme is not the desktop's own.
    if (const auto layout = Appearance::dialogButtonLayout())
        box.setStyleSheet(
            QStringLiteral("QDialogButtonBox { button-layout: %1 }").arg(int(*layout)));
    // The words are there to be read, not selected. A style that lets the mouse select them (as
    // Fusion, Qt's own, does) makes them a label that takes the focus on a click, and a screen
    // reader may leave such a label out of what it reads of the box as it goes up: Orca 51 does,
    // and said only the title and the focused button.
    box.setTextInteractionFlags(Qt::NoTextInteraction);
    if (fontScaling != 1)
        box.setFont(TextSize::scaled(QApplication::font(&box), fontScaling));
    // Escape and the box's own close button answer No; in any case only Yes quits.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace QuitQuestion

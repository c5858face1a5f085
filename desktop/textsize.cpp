// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "textsize.h"

#include "kdeglobals.h"
#include "kdetheme.h"
#include "sessionbus.h"
#include "themeplugin.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QEvent>
#include <QFont>

#include <algorithm>

namespace {

const QString PortalService = QString::fromLatin1(SessionBus::DesktopPortal);
const QString PortalPath = QString::fromLatin1(SessionBus::DesktopPortalPath);
const QString PortalInterface = QString::fromLatin1(SessionBus::PortalSettings);
// GNOME's text size, as its settings portal backend tells it.
const QString GnomeInterfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString TextScalingKey = QStringLiteral("text-scaling-factor");
const QString FontNameKey = QStringLiteral("font-name");
// The desktops' default sizes of their text: Plasma's Noto Sans 10, GNOME's Cantarell 11.
constexpr qreal KdeDefaultPoints = 10;
constexpr qreal GnomeDefaultPoints = 11;
// Qt's GTK 3 theme, which gives GTK's font (GNOME's font-name).
constexpr char GtkPlugin[] = "libqgtk3";

// GNOME's text size is 0.5 to 3 in its settings; anything else is no size at all.
constexpr qreal LeastScaling = 0.5;
constexpr qreal MostScaling = 3;

qreal pointsOf(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / 96.0 : 0;
}

} // namespace

// The signals the desktop tells of its text size by, taken on the bus by their signatures.
class TextSizeListener : public QObject
{
    Q_OBJECT

public:
    // gnome: GNOME's text size counts; gtk: Qt's GTK 3 theme gives GNOME's font; kde: Qt's
    // built-in KDE theme gives KDE's.
    explicit TextSizeListener(TextSize *size, bool gnome, bool gtk, bool kde)
        : QObject(size)
        , size(size)
        , bus(QDBusConnection::sessionBus())
        , gnome(gnome)
        , gtk(gtk)
    {
        qRegisterMetaType<QDBusVariant>();
        if (gnome || gtk)
            bus.connect(PortalService, PortalPath, PortalInterface,
                QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
        if (kde) {
            auto *watcher = new KdeGlobals::Watcher(this);
            connect(
                watcher, &KdeGlobals::Watcher::fontChanged, this, &TextSizeListener::readKdeFont);
        }
    }

public slots:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value)
    {
        if (group != GnomeInterfaceGroup)
            return;
        if (key == TextScalingKey && gnome)
            size->takeScaling(value.variant());
        // Qt's GTK 3 theme reads GTK's font once (Qt 6.4), where GNOME's settings can tell of
        // a new one while the program runs: a Pango font description, "Cantarell 22".
        if (key == FontNameKey && gtk)
            takeGnomeFont(SessionBus::unwrapped(value.variant()).toString());
    }

    // Qt's built-in KDE theme reads KDE's font at start-up only: a new one is read from
    // kdeglobals, which Plasma's settings have written before telling of it, and given to the
    // whole program.
    void readKdeFont()
    {
        if (const auto font = KdeGlobals::font(); font && *font != QApplication::font())
            QApplication::setFont(*font);
    }

private:
    static void takeGnomeFont(const QString &description)
    {
        const qsizetype space = description.lastIndexOf(QLatin1Char(' '));
        bool ok = false;
        const qreal points = description.mid(space + 1).toDouble(&ok);
        if (space <= 0 || !ok || points <= 0)
            return;
        // The family, without the style words Pango may put after it (their look stays the
        // theme's).
        QStringList words = description.left(space).split(QLatin1Char(' '));
        static const QStringList styles = { QStringLiteral("Bold"), QStringLiteral("Italic"),
            QStringLiteral("Oblique"), QStringLiteral("Light"), QStringLiteral("Medium"),
            QStringLiteral("Regular"), QStringLiteral("Book"), QStringLiteral("Thin"),
            QStringLiteral("Heavy"), QStringLiteral("Condensed"), QStringLiteral("Semi-Bold") };
        while (words.size() > 1 && styles.contains(words.constLast(), Qt::CaseInsensitive))
            words.removeLast();
        QFont font = QApplication::font();
        font.setFamilies({ words.join(QLatin1Char(' ')) });
        font.setPointSizeF(points);
        if (font != QApplication::font())
            QApplication::setFont(font);
    }

    TextSize *size;
    QDBusConnection bus;
    const bool gnome;
    const bool gtk;
};

TextSize::TextSize(QObject *parent)
    : QObject(parent)
{
    const KdeTheme::Kind kde = KdeTheme::running();
    if (kde != KdeTheme::Kind::None)
        defaultPointSize = KdeDefaultPoints;
    const bool gtk = kde == KdeTheme::Kind::None && ThemePlugin::loaded(GtkPlugin);
    if (gtk)
        defaultPointSize = GnomeDefaultPoints;
    waylandWindow = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));

    // A theme that gives the desktop's font and follows it tells of a new one so.
    qApp->installEventFilter(this);
    if (!QDBusConnection::sessionBus().isConnected())
        return;
    new TextSizeListener(this, waylandWindow, gtk, kde == KdeTheme::Kind::Qts);
    if (waylandWindow) {
        const QVariant told = SessionBus::portalSetting(
            QDBusConnection::sessionBus(), GnomeInterfaceGroup, TextScalingKey);
        if (told.isValid())
            takeScaling(told);
    }
    toldFactor = layoutFactor();
    toldScaling = scaling;
}

bool TextSize::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationFontChange)
        update();
    return QObject::eventFilter(watched, event);
}

qreal TextSize::layoutFactor() const
{
    const qreal fontFactor
        = defaultPointSize > 0 ? pointsOf(QApplication::font()) / defaultPointSize : 1;
    return std::max<qreal>(1, std::max<qreal>(1, fontFactor) * scaling);
}

QFont TextSize::scaled(QFont font, qreal scaling)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scaling);
    else if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * scaling));
    return font;
}

void TextSize::takeScaling(const QVariant &value)
{
    bool ok = false;
    const qreal told = SessionBus::unwrapped(value).toDouble(&ok);
    if (!ok || told < LeastScaling || told > MostScaling)
        return;
    scaling = told;
    update();
}

void TextSize::update()
{
    const qreal factor = layoutFactor();
    if (qFuzzyCompare(factor, toldFactor) && qFuzzyCompare(scaling, toldScaling))
        return;
    toldFactor = factor;
    toldScaling = scaling;
    emit changed();
}

#include "textsize.moc"

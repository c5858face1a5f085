// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

#include "appearance.h"

#include "contraststyle.h"
#include "kdeglobals.h"
#include "kdetheme.h"
#include "palettes.h"
#include "sessionbus.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDialogButtonBox>
#include <QEvent>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>

namespace Appearance {

namespace {

    // The desktop's settings portal (org.freedesktop.portal.Settings).
    const QString PortalService = QString::fromLatin1(SessionBus::DesktopPortal);
    const QString PortalPath = QString::fromLatin1(SessionBus::DesktopPortalPath);
    const QString PortalInterface = QString::fromLatin1(SessionBus::PortalSettings);
    const QString AppearanceGroup = QStringLiteral("org.freedesktop.appearance");
    const QString GnomeA11yGroup = QStringLiteral("org.gnome.desktop.a11y.interface");

    // How long the start-up waits for a portal that is there but slow; its answer still
    // counts when it comes later.
    constexpr int StartupReadTimeoutMs = 250;
    // What the start-up reads: the light or dark wish, and high contrast as the portal and as
    // GNOME say it.
    const std::pair<QString, QString> StartupKeys[] = {
        { AppearanceGroup, QStringLiteral("color-scheme") },
        { AppearanceGroup, QStringLiteral("contrast") },
        { GnomeA11yGroup, QStringLiteral("high-contrast") },
    };

    // What the program has put on, to be taken off again.
    struct Applied
    {
        QString baseStyle;
        bool palette = false;
        bool contrastStyle = false;
    };

    Applied &applied()
    {
        static Applied state;
        return state;
    }

    // Follows the portal's SettingChanged signal, and reads the settings it needs; or, under
    // Qt's KDE theme, KDE's colours.
    class Follower : public QObject
    {
        Q_OBJECT

    public:
        // kdeTheme: Qt's own KDE theme runs, which takes its palette from KDE's colour scheme
        // (those are the desktop's own colours) and misses some of its changes.
        explicit Follower(QApplication &app, const QDBusConnection &bus, bool kdeTheme)
            : QObject(&app)
            , app(app)
            , bus(bus)
        {
            if (kdeTheme) {
                // Qt's theme has read kdeglobals as it was made; the program reads it again
                // whenever Plasma's settings tell of new colours. Qt 6.4's theme reads it again
                // only on a changed ColorScheme name, which Plasma's settings leave out for
                // their default scheme, Breeze Light, and Plasma 6.7's portal tells no colours.
                auto *kde = new KdeGlobals::Watcher(this);
                connect(kde, &KdeGlobals::Watcher::coloursChanged, this, &Follower::readKdeColours);
                return;
            }
            // Subscribed before anything is read, so that no change is missed in between.
            // QtDBus connects by the slot's signature, whose types it finds by name.
            qRegisterMetaType<QDBusVariant>();
            this->bus.connect(PortalService, PortalPath, PortalInterface,
                QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
            askAtStart();
            // The answers are taken when the first window is about to be drawn: the portal
            // answers while the window is made, shown and mapped.
            QCoreApplication::instance()->installEventFilter(this);
        }

        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Expose && watched->isWindowType()) {
                QCoreApplication::instance()->removeEventFilter(this);
                takeStartupAnswers();
            }
            return QObject::eventFilter(watched, event);
        }

    public slots:
        void settingChanged(const QString &group, const QString &key, const QDBusVariant &value)
        {
            if (take(group, key, value.variant()))
                apply(app, wish);
        }

    private:
        bool take(const QString &group, const QString &key, const QVariant &wrapped)
        {
            const QVariant value = SessionBus::unwrapped(wrapped);
            if (group == AppearanceGroup && key == QLatin1String("color-scheme")) {
                switch (value.toUInt()) {
                case 1:
                    wish.scheme = Wish::Scheme::Dark;
                    break;
                case 2:
                    wish.scheme = Wish::Scheme::Light;
                    break;
                default:
                    wish.scheme = Wish::Scheme::NoPreference;
                }
            } else if (group == AppearanceGroup && key == QLatin1String("contrast")) {
                portalHighContrast = value.toUInt() == 1;
            } else if (group == GnomeA11yGroup && key == QLatin1String("high-contrast")) {
                gnomeHighContrast = value.toBool();
            } else {
                return false;
            }
            wish.highContrast = portalHighContrast || gnomeHighContrast;
            return true;
        }

        // Takes the setting a Read answered with; false where it answered none of them.
        bool takeReply(const QString &group, const QString &key, const QDBusMessage &reply)
        {
            return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                && take(group, key, reply.arguments().constFirst());
        }

        // Asked all at once, so that the start waits for one round trip at most, and asked
        // before the window is made, so that the portal answers while it is; a portal that is
        // not on the bus is answered for by the bus at once.
        void askAtStart()
        {
            for (const auto &[group, key] : StartupKeys)
                startupCalls << bus.asyncCall(
                    SessionBus::portalSettingsCall(QStringLiteral("Read"), { group, key }),
                    StartupReadTimeoutMs);
        }

        void takeStartupAnswers()
        {
            for (qsizetype i = 0; i < startupCalls.size(); ++i) {
                startupCalls[i].waitForFinished();
                const QDBusMessage reply = startupCalls[i].reply();
                const auto &[group, key] = StartupKeys[i];
                if (!takeReply(group, key, reply)
                    && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply"))
                    readLater(group, key);
            }
            if (!startupCalls.isEmpty())
                apply(app, wish);
            startupCalls.clear();
        }

        void readLater(const QString &group, const QString &key)
        {
            auto *watcher = new QDBusPendingCallWatcher(
                bus.asyncCall(
                    SessionBus::portalSettingsCall(QStringLiteral("Read"), { group, key })),
                this);
            connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, group, key](QDBusPendingCallWatcher *call) {
                    call->deleteLater();
                    if (takeReply(group, key, call->reply()))
                        apply(app, wish);
                });
        }

        // KDE's colours as kdeglobals has them now, mapped as Qt's KDE theme maps them.
        void readKdeColours()
        {
            // Where Qt's theme has followed by itself, the palette is already this one.
            const QPalette current = QApplication::palette();
            if (const auto palette = Palettes::fromKde(KdeGlobals::colours(), current);
                palette && *palette != current)
                QApplication::setPalette(*palette);
        }

        QApplication &app;
        QDBusConnection bus;
        Wish wish;
        bool portalHighContrast = false;
        bool gnomeHighContrast = false;
        QList<QDBusPendingCall> startupCalls;
    };

} // namespace

void apply(QApplication &, const Wish &wish)
{
    Applied &state = applied();
    if (state.baseStyle.isEmpty())
        state.baseStyle = QApplication::style()->name();

    if (wish.highContrast != state.contrastStyle) {
        QStyle *base = QStyleFactory::create(state.baseStyle);
        QApplication::setStyle(wish.highContrast ? new ContrastStyle(base) : base);
        state.contrastStyle = wish.highContrast;
    }

    const bool dark = wish.scheme == Wish::Scheme::Dark;
    std::optional<QPalette> palette;
    if (wish.highContrast)
        palette = Palettes::highContrast(dark);
    else if (dark)
        palette = Palettes::dark();
    if (!palette && state.palette) {
        // The toolkit's own palette again, following its theme as before.
        QApplication::setPalette(QPalette());
        state.palette = false;
    }
    // A light wish is met by the toolkit's own palette unless that is dark.
    if (!palette && wish.scheme == Wish::Scheme::Light && Palettes::isDark(QApplication::palette()))
        palette = Palettes::light();
    if (palette) {
        QApplication::setPalette(*palette);
        state.palette = true;
    }
    // Qt hands a new application palette on to its windows by posted events: a window about to
    // be drawn, as at start-up, would take them only after its first frame. Now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
}

namespace {

    // The order of a dialog's buttons, where the theme the program has Qt take in place of the
    // desktop's lays them out otherwise.
    std::optional<QDialogButtonBox::ButtonLayout> &buttonLayout()
    {
        static std::optional<QDialogButtonBox::ButtonLayout> layout;
        return layout;
    }

} // namespace

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
namespace {

    // Whether a portal has its name on the session bus now, as the bus says (about a
    // millisecond).
    bool portalRuns()
    {
        bool runs = false;
        SessionBus::ask(
            [&](const QDBusConnection &bus) { runs = SessionBus::hasOwner(bus, PortalService); });
        return runs;
    }

    // Whether Qt is to take its GTK 3 theme (Debian's qt6-gtk-platformtheme) by the desktop's
    // name alone: on a desktop that Qt counts as built on GTK, as Qt tells them by
    // XDG_CURRENT_DESKTOP, with no theme asked for by name (a theme the user names stands).
    bool toolkitTakesGtkTheme()
    {
        if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME"))
            return false;
        static const QByteArrayList gtkDesktops
            = { "GNOME", "X-CINNAMON", "UNITY", "MATE", "XFCE", "LXDE" };
        const QByteArrayList desktops = qgetenv("XDG_CURRENT_DESKTOP").toUpper().split(':');
        return std::ranges::any_of(
            desktops, [](const QByteArray &desktop) { return gtkDesktops.contains(desktop); });
    }

    // Which of Qt's own themes stands in for the GTK 3 theme where no portal runs, by version.
    // Qt 6.8's GNOME theme asks the portal nothing. Qt 6.11's reads the appearance from the
    // portal as it is made (Settings.ReadAll, which has the bus start the portal), as does its
    // GTK 3 theme, which is built on it: there the generic theme, which asks nothing, with
    // GNOME's order of a dialog's buttons given by the program; and so from 6.9 on, the
    // versions between being not known here. GNOME's theme's fonts and palette are the generic
    // one's ("Sans Serif" 9, Fusion's); what stays the generic theme's is that Return and Enter
    // do not press a focused button, nor the icon theme Adwaita.
    struct StandIn
    {
        const char *theme;
        std::optional<QDialogButtonBox::ButtonLayout> buttonLayout;
    };
#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
    const StandIn GtkStandIn = { "generic", QDialogButtonBox::GnomeLayout };
#else
    const StandIn GtkStandIn = { "gnome", std::nullopt };
#endif

} // namespace
#endif

void keepToolkitFromStartingPortal()
{
    // What of Qt asks the portal at start-up without telling the bus not to start it, by
    // version. From 6.5 on, its desktop services ask which version of the portal's screenshot
    // interface there is (to pick a colour off the screen): the program picks none, and the
    // variable leaves that out, and nothing else the program uses. Qt 6.4 asks nothing and
    // knows no such variable.
    qputenv("QT_NO_XDG_DESKTOP_PORTAL", "1");
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt 6.8's GTK 3 theme reads the portal's colour scheme as it is made, with nothing to
    // turn that off: where no portal runs, one of Qt's own themes instead (GtkStandIn), as
    // where the GTK 3 theme is not installed. Qt tries every theme plugin it has a name for
    // before its own themes, so the desktop's name, which gives it the GTK 3 theme's, is kept
    // from it too (Qt alone reads it in this process; it opens no address with it). A theme the
    // user asks for by name is left to do as it does. Qt 6.4's GTK 3 theme asks nothing.
    if (toolkitTakesGtkTheme() && !portalRuns()) {
        qputenv("QT_QPA_PLATFORMTHEME", GtkStandIn.theme);
        qunsetenv("XDG_CURRENT_DESKTOP");
        buttonLayout() = GtkStandIn.buttonLayout;
    }
#endif
}

std::optional<QDialogButtonBox::ButtonLayout> dialogButtonLayout()
{
    return buttonLayout();
}

void follow(QApplication &app)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return; // no session bus, no portal: the toolkit's own colours
    const KdeTheme::Kind kde = KdeTheme::running();
    // Plasma's own theme sets the palette from the colour scheme and follows it by itself:
    // colours of the program's over it would be a second, different account of the scheme.
    if (kde == KdeTheme::Kind::Plasmas)
        return;
    new Follower(app, bus, kde == KdeTheme::Kind::Qts);
}

} // namespace Appearance

#include "appearance.moc"

/*
 * Stores one reference picture's options per animation, in a settings group named after a digest
 * of the animation's path. Reading and writing both get the group from GroupOf, so they must be
 * given names that lead to the same file. Reading checks the stored numbers, since the store can
 * hold anything.
 */
#include "app/ReferenceSettings.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace {

// A path holds characters that the store reads as groups ("/") or escapes; its digest does not.
QString GroupOf(const QString& strAnimation) {
    // The canonical path resolves links, so two names of one file give one key. It is empty for a
    // file that does not exist, and the absolute path is used then. Of the digest's 64 hex digits
    // the first 32 form the name.
    const QFileInfo info(strAnimation);
    const QString strCanonical = info.canonicalFilePath();
    const QString strKey = strCanonical.isEmpty() ? info.absoluteFilePath() : strCanonical;
    const QByteArray digest =
        QCryptographicHash::hash(strKey.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("ReferencePictures/") + QString::fromLatin1(digest.left(32));
}

}  // namespace

std::optional<CReferenceOptions> ReadReferenceSettings(const QSettings& settings,
                                                       const QString& strAnimation) {
    // Full keys are built here because beginGroup cannot be called on const settings.
    const QString strGroup = GroupOf(strAnimation) + QLatin1Char('/');
    const QString strPath = settings.value(strGroup + QStringLiteral("Picture")).toString();
    // The picture's path decides whether there is a reference at all; without it the other values
    // are ignored.
    if (strPath.isEmpty())
        return std::nullopt;
    CReferenceOptions options;
    options.strPath = strPath.toStdString();
    options.bSeries = settings.value(strGroup + QStringLiteral("Series"), false).toBool();
    const int nPlacement = settings.value(strGroup + QStringLiteral("Placement"), 0).toInt();
    // A number outside the enum's range must not be cast; the default placement stays.
    if (nPlacement >= static_cast<int>(Placement::Fit) &&
        nPlacement <= static_cast<int>(Placement::Stretch)) {
        options.placement = static_cast<Placement>(nPlacement);
    }
    bool bOk = false;
    const int nOpacity = settings.value(strGroup + QStringLiteral("Opacity")).toInt(&bOk);
    // A missing or unreadable opacity keeps the default, while a readable one is clamped: -20
    // becomes 0.
    if (bOk)
        options.nOpacity = std::clamp(nOpacity, 0, kMaxReferenceOpacity);
    options.bShown = settings.value(strGroup + QStringLiteral("Shown"), true).toBool();
    return options;
}

void WriteReferenceSettings(QSettings& settings, const QString& strAnimation,
                            const std::optional<CReferenceOptions>& options) {
    const QString strGroup = GroupOf(strAnimation);
    // The whole group goes first, which is all that "none" needs, and leaves no old values beside
    // the new ones.
    settings.remove(strGroup);
    if (!options)
        return;
    settings.beginGroup(strGroup);
    // The animation's own name, for whoever reads the store.
    settings.setValue(QStringLiteral("Animation"), QFileInfo(strAnimation).absoluteFilePath());
    settings.setValue(QStringLiteral("Picture"), QString::fromStdString(options->strPath));
    settings.setValue(QStringLiteral("Series"), options->bSeries);
    settings.setValue(QStringLiteral("Placement"), static_cast<int>(options->placement));
    settings.setValue(QStringLiteral("Opacity"), options->nOpacity);
    settings.setValue(QStringLiteral("Shown"), options->bShown);
    settings.endGroup();
}

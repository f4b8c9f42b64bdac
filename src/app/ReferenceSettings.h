#pragma once
// The reference picture of each animation file, kept in the settings store: reopening the file
// brings its picture back. Keyed by the file's full path (its real one where the file exists),
// so that two names of one file share one reference.

#include <QString>

#include <optional>

#include "view/ReferencePicture.h"

class QSettings;

std::optional<CReferenceOptions> ReadReferenceSettings(const QSettings& settings,
                                                       const QString& strAnimation);
// Stores the options for strAnimation; none forgets its reference.
void WriteReferenceSettings(QSettings& settings, const QString& strAnimation,
                            const std::optional<CReferenceOptions>& options);

/*
 * Registers the two compiled-in Qt resource sets once, however often it is called.
 */
#include "app/Resources.h"

#include <QtCore/qglobal.h>

static void InitResourcesOutsideNamespace() {
    Q_INIT_RESOURCE(kalvetto);
    Q_INIT_RESOURCE(buttons);
}

void InitKalvettoResources() {
    static const bool once = (InitResourcesOutsideNamespace(), true);
    (void)once;
}

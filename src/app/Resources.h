// The compiled-in resources live in the static shell library; this pulls them into a program.
#pragma once

void InitKalvettoResources();

#pragma once
// A file copied under a hidden temporary name beside its target and renamed over it once whole: a print
// folder watched by a RIP, or the stored default page, never holds a half-copied file under the
// target's name, and a copy that fails leaves the file that was there before.
#include <QString>

// The system's reason when the copy fails; empty when done.
QString copy_replacing(const QString& source, const QString& target);

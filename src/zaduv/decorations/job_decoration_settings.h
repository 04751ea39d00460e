#pragma once
// What the decorations read of an album job, taken once when the job starts. The sheet size is
// each face's own: the writer gives it to the decorations of that face.
#include "zaduv/decorations/sheet_decorations.h"
#include "zaduv/model/album_job_settings.h"

decoration_settings decoration_settings_for(const album_job_settings& in);

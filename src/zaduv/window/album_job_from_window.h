#pragma once
// The album job's inputs taken from the window as it stands when the job starts: every option,
// both lists and the values of the output groups, so that the job never reads the window.
#include "zaduv/model/album_job_settings.h"
#include "zaduv/model/album_model.h"
#include "zaduv/writer/album_job_start.h"

class image_pdf;

// Every option and list column of the window; lengths stay in the user's unit.
album_job_snapshot snapshot_of(const image_pdf& window);

// PAGE INFO's names and the DEFAULTS lists the output groups are made from.
album_group_input group_input_of(const image_pdf& window);

// Everything the job reads: the snapshot, the page model, the input files, the output groups,
// the album name from Module1::user_input ("name~order~customer"), the folders, the marks, the
// fill colours and the printed-pages memory.
album_job_settings job_settings_of(const image_pdf& window);

// Why the job the window holds cannot be written, found before anything is asked: the writer's
// own refusals, then, with "Check Sizes" ticked, a picture the job would print out of its
// proportion without the user having been told. Judged on job_settings_of, the job the writer
// draws. Empty when the job may go on.
QString job_refusal_of(const image_pdf& window);

#pragma once
// The closing message of a job whose new output folder could not take the earlier one's place.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

// One message: "Unable to replace <folder>", the system's reason, and that the earlier JPEG files
// in the folder were kept. `folder` as the message shows it (native separators).
inline void expect_replacing_refused_and_earlier_kept(const QStringList& messages, const QString& folder) {
    ASSERT_EQ(messages.size(), 1);
    const QStringList lines = messages.first().split('\n');
    ASSERT_EQ(lines.size(), 3) << lines.join(" | ").toStdString();
    EXPECT_EQ(lines[0], "Unable to replace " + folder);
    EXPECT_FALSE(lines[1].isEmpty());
    EXPECT_EQ(lines[2], "The earlier JPEG files in " + folder + " were kept.");
}

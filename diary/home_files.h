// Names of files the diary keeps in its home, for their owners and for the list
// of the diary's own files (own_files.h).
#pragma once

// Today's page not yet stored, and an edit in the calendar not yet stored.
inline constexpr char kRecoveryFile[] = "RECOVER.KVA";
inline constexpr char kRecoveryEditFile[] = "RECOVER2.KVA";
// Written when the program ends by its quit item or window close ("plain" or
// "sealed": whether the diary was encrypted), removed at its start: without it the
// start looks through the diary directory for temporary files a killed run left,
// and, unless it says plain, for sealed entries when there is no key file.
inline constexpr char kCleanEndFile[] = ".marubyeol.clean";
// The user's anniversaries, kept by the calendar (plain UTF-8, one day a line).
inline constexpr char kAnniversaryFile[] = "anniversaries.txt";
// The page templates (page_template.h): the one for a weekday, then the one for every day.
inline constexpr char kTemplateFile[] = "template.txt";
inline constexpr const char* kWeekdayTemplateFiles[7] = {"template-sun.txt", "template-mon.txt", "template-tue.txt",
                                                         "template-wed.txt", "template-thu.txt", "template-fri.txt",
                                                         "template-sat.txt"};

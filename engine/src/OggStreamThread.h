// The thread of one music stream: owns its file and decoder, keeps its looping buffer filled a
// quarter at a time on the position notifications, and carries out the host's commands.
#pragma once

// Argument: the OggStream. Opens the stream's file first; ends on the end command or any failure,
// leaving threadEnded, ackEvent and readyEvent set.
unsigned OggStreamThread(void* stream);

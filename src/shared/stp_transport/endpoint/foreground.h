#pragma once

// Brings the program's window forward, as far as a library without one can.
void stp_set_foreground();

// How often that has been asked for.
int stp_foreground_requests();

// Lets any other process bring its window forward.
void stp_allow_foreground();

// How often the system has refused that.
int stp_foreground_refusals();

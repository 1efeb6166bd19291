#pragma once
// A lighting batch has been queued and not yet submitted: set by the first "Ajouter au batch",
// cleared by a submission that ended or by "Ré-init. le batch". One flag for the process, shared
// by the lighting calculation window and the main window.
extern bool BatchEclairageEnAttente;

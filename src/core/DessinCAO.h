#pragma once
// The drawing adapter between the model and the CAD kit: the one drawing database that the four
// view windows show, the view scale, and the few drawing services the entities share: labels
// written in the four views, markers of a picked point, the local frame of a plane, the north
// arrow and the paste preview box.
//
// The state is one for the process and is used on the message-loop thread only. While there is
// no database, every service adds nothing. The handles the module keeps (frame, arrow, paste
// box) belong to the current database: they are forgotten whenever it is created or destroyed.
#include <array>
#include <span>
#include <string>

#include "cad/CadBase.h"

// The database the view windows show: null before the first CreerBaseDessin and after
// DetruireBaseDessin. The module owns it; entities build their kit entities into it.
extern CadBase* BaseDessin;

// The view scale: the largest extent of the building, set by the building when it draws itself.
// Label heights, marker sizes and highlight offsets follow it. 0 before.
extern double EchelleVue;

// The index of a view, wherever an entity keeps one kit entity per view.
inline constexpr int kVueDroite = 0;   // viewport "V_DROITE", layer suffix "_DROITE"
inline constexpr int kVueDessus = 1;   // "V_DESSUS", "_DESSUS"
inline constexpr int kVueFace = 2;     // "V_FACE", "_FACE"
inline constexpr int kVue3D = 3;       // "V_3D", "_3D"
inline constexpr int kNombreVues = 4;

// One kit entity per view, indexed as above.
using CHandlesVues = std::array<CadHandle, kNombreVues>;

// --- The database
// Creates a new database into BaseDessin, then its layers, the standard linetypes and the four
// viewports. A failure is shown to the user and leaves BaseDessin null.
void CreerBaseDessin();
// Frees the database; BaseDessin becomes null.
void DetruireBaseDessin();
// Frees the current database, if any, and creates a new one. Views attached to the old one must
// be attached again.
void ReinitialiserBaseDessin();
// The steps of CreerBaseDessin, on BaseDessin: the layers of every family of entities, the kit's
// standard linetypes and the viewports "V_DESSUS", "V_FACE", "V_DROITE", "V_3D".
void CreerCalques();
void ChargerTypesDeLigne();
void CreerVuesDessin();

// --- Labels
// Writes the text at (x, y, z) in each of the four views, each text lying in its view's plane,
// on the layer baseLabel + "_DROITE", "_DESSUS", "_FACE" or "_3D". Height: facteurHauteur x
// EchelleVue / 35; colour: a colour number of the kit (0 by block). The four handles go to
// `labels` when given. The current colour is by layer afterwards.
void AjouterLabel(const std::string& texte, const std::string& baseLabel, int couleur, double x, double y, double z,
                  double facteurHauteur, CHandlesVues* labels = nullptr);
// The labels that annotate the views rather than name an entity: axis names, dimensions, a local
// frame, the north. As AjouterLabel, but each text is facteurHauteur x kHauteurLabelEcran pixels
// high on screen in every view, whatever its scale or zoom, and upright facing the viewer, so
// that the four views read alike.
inline constexpr double kHauteurLabelEcran = 12;
void AjouterLabelEcran(const std::string& texte, const std::string& baseLabel, int couleur, double x, double y,
                       double z, double facteurHauteur, CHandlesVues* labels = nullptr);

// --- Markers of a picked point. Each returns the entity made, not yet added to the database
// (kCadAucun when there is no database).
// A sphere of the given diameter around (x, y, z); 16 x 10 segments when fine, 6 x 4 otherwise.
CadHandle CreerSphere(bool fine, double x, double y, double z, double diametre);
// A box with corners (x, y, z) and (x + cote, y + cote, z + cote).
CadHandle CreerCube(double x, double y, double z, double cote);
// A closed vertical square along the XY diagonal from (x, y, z): a square in the front and right views.
CadHandle CreerCarre(double x, double y, double z, double cote);
// A closed outline drawn on "L_SELECTION" (a face highlight); kCadAucun when it cannot be made.
CadHandle AjouterContourSelection(std::span<const CadPoint3D> points);

// --- The local frame of a plane, shown while a placing dialog is open.
// Draws axes X, O, Y on "L_REPERE" from the corner equal to `origine`, with the labels "o", "x"
// and "y", replacing the frame drawn before. The X corner is the one after the origin in the
// rectangle's order, unless that edge is perpendicular to `directionX`; the Y corner is the other
// neighbour. With `decale`, the frame is lifted off the plane by EchelleVue / 50 along its normal,
// on the side given by `direct`. `directionY` is not used: the X corner fixes the Y corner.
// longueurX and longueurY get the distances from the origin corner to the X and Y corners. When
// `origine` is none of the corners, nothing is drawn, the previous frame stays and the lengths
// are left alone.
void DessinerRepereLocal(std::span<const CadPoint3D, 4> coins, const CadPoint3D& origine,
                         const CadPoint3D& directionX, const CadPoint3D& directionY, bool direct, bool decale,
                         double& longueurX, double& longueurY);
void EffacerRepereLocal();

// --- The north arrow: a line of length EchelleVue / 10 beside the model, turned `angle` degrees
// from +X, labelled with the UI text "LIB_LabelNord". Replaces the arrow drawn before.
void DessinerNord(double angle);
void EffacerNord();

// --- The paste preview box: the dotted outline of the box between two corners.
// Replaces the box drawn before and remembers both corners.
void DessinerBoiteCollage(const CadPoint3D& coin1, const CadPoint3D& coin2);
// Draws the box again, same size, with its first corner at `point`.
void DeplacerBoiteCollage(const CadPoint3D& point);
void EffacerBoiteCollage();
// The first corner of the box drawn last: the origin the paste proposes.
CadPoint3D CoinBoiteCollage();

#pragma once

// Codes the program passes to the chart controls. Values the program never sets are not named.
namespace tarvo {

// Actions requested through PEactions.
constexpr int RESET_IMAGE = 2;
constexpr int LAUNCH_EXPORT_DIALOG = 6;
constexpr int UNDO_ZOOM = 19;

// Series styles.
constexpr int PELT_MEDIUM_THIN_SOLID = 9;
constexpr int PEPT_DOTSOLID = 3;
constexpr int PEPS_SMALL = 0;

// Y scale rule of the working axis.
constexpr int PEMSC_NONE = 0;   // automatic
constexpr int PEMSC_MIN = 1;    // fixed bottom, automatic top
constexpr int PEMSC_MAX = 2;    // automatic bottom, fixed top
constexpr int PEMSC_MINMAX = 3; // fixed bottom and top

// Plotting methods of the XY graph, per axis.
constexpr int GraphMethodLine = 0;
constexpr int GraphMethodBestFit = 4; // least-squares polynomial, degree from identifier 84
constexpr int GraphMethodSpline = 6;
// Dispatch identifier of the best-fit parameter: the degree of the fitted polynomial.
constexpr int BestFitDegreeId = 84;

// Smith chart.
constexpr int PESC_SMITHMODE = 1;
constexpr int PGPM_POINTSPLUSLINE = 2;
constexpr int PEGAT_NOSYMBOL = 0;

// Appearance.
constexpr int PEHSS_LARGE = 2; // hot spot sizes 0 small, 1 medium, 2 large
constexpr int PEFS_LARGE = 0;  // font sizes 0 large, 1 medium, 2 small
constexpr int PEFS_SMALL = 2;
constexpr int PEGLC_BOTH = 0; // grid lines: 0 both, 1 Y only, 2 X only, 3 none
constexpr int PELS_1_LINE = 1;
constexpr int PEDS_NONE = 0;
constexpr int PEDS_SHADOWS = 1;
constexpr int PETS_BOLD_TEXT = 1;
constexpr int PEQS_LIGHT_INSET = 1;
constexpr int PEQS_MEDIUM_INSET = 5;
constexpr int PEGS_NO_GRADIENT = 0;
constexpr int PEBS_NO_BMP = 0;
constexpr int PEAZ_HORIZONTAL = 1;
constexpr int PEZS_RO2_NOT = 1;

} // namespace tarvo

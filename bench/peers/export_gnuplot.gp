# The page of bench_export (bench_series' page: 10 series as 0.3 mm lines, axis titles, a
# legend, A4 landscape) drawn by gnuplot's cairo terminals from the same data file, as PDF,
# SVG or PNG (150 dpi).
#   gnuplot -e "data='DATA'; out='OUT'; fmt='pdf'" export_gnuplot.gp      (fmt: pdf, svg, png)
# Line widths: pdfcairo counts 0.5 pt per unit (0.3 mm = 1.7), svg one pixel at 96 dpi per
# unit (1.13), pngcairo one pixel at 150 dpi (1.8).
if (fmt eq "pdf") {
  set terminal pdfcairo size 29.7cm,21cm font "Liberation Sans,10"
  lw = 1.7
} else {
  if (fmt eq "svg") {
    set terminal svg size 1123,794 font "Liberation Sans,10"
    lw = 1.13
  } else {
    set terminal pngcairo size 1754,1240 font "Liberation Sans,10"
    lw = 1.8
  }
}
set output out
set lmargin at screen 35.0/297
set rmargin at screen 275.0/297
set bmargin at screen 30.0/210
set tmargin at screen 180.0/210
set xrange [0:100]
set yrange [0:12]
set xtics 10
set ytics 1
set mxtics 5
set mytics 5
set grid xtics ytics mxtics mytics lc rgb "#008080", lc rgb "#c0c0c0"
set xlabel "x"
set ylabel "y"
set key top right box opaque
plot for [k=2:11] data using 1:k with lines lw lw title sprintf("series %d", k - 1)

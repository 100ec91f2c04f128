# Medians of the runs ab.sh wrote: python3 summarize.py OUT
import sys, re, statistics as st, collections
rows = collections.defaultdict(list)
for line in open(sys.argv[1]):
    m = re.match(r'(\S+) (\S+) (\S+) median ([\d.]+) ms, p99 ([\d.]+) ms \(cpu time: median ([\d.]+)', line)
    if m: rows[(m[1], m[2], m[3])].append((float(m[4]), float(m[5]), float(m[6])))
print('| scene | cores | before median | before p99 | after median | after p99 | runs |')
print('|---|---|---|---|---|---|---|')
for (cores, s, w) in sorted({(c, s, 'x') for c, s, _ in rows}):
    b = rows[(cores, s, 'before')]; a = rows[(cores, s, 'after')]
    f = lambda v, i: st.median(x[i] for x in v) if v else float('nan')
    print(f'| {s} | {"2" if "," in cores else "1"} | {f(b,0):.2f} | {f(b,1):.2f} | {f(a,0):.2f} | {f(a,1):.2f} | {len(b)}+{len(a)} |')

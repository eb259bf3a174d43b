<Grooveloom Style File>
name=five
stepsPerBeat=5
stepsPerBar=20
<tracks>
type=1
mode=1
<arp>
length=20
40;100;0;1
</arp>
</tracks>
</Grooveloom Style File>
